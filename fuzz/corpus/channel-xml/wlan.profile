<?xml version="1.0" encoding="UTF-8"?>
<profile id="wlan">
    <validdevice>hf</validdevice>
    <label>WLAN 2.4 GHz</label>
    <label lang="de">WLAN 2,4 GHz</label>
    <description>IEEE 802.11 channels 1 to 13. Each mark is the 5 MHz around a channel's centre.</description>
    <begin>2400 MHz</begin>
    <end>2483.5 MHz</end>
    <setting variable="ResolutionBandwidth">4</setting>
    <overlaydata>
        <Range label="WLAN" type="direction" selectable="1">
            <begin>2400 MHz</begin>
            <end>2483.5 MHz</end>
            <color>#1e88e5</color>
            <channels start="2409.5 MHz" width="5 MHz" first="1" count="13"/>
        </Range>
    </overlaydata>
</profile>

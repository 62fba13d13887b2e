<?xml version="1.0" encoding="UTF-8"?>
<profile id="dect">
    <validdevice>hf</validdevice>
    <label>DECT</label>
    <label lang="de">DECT</label>
    <description>The ten carriers of cordless telephones in Europe</description>
    <begin>1880 MHz</begin>
    <end>1900 MHz</end>
    <setting variable="ResolutionBandwidth">5</setting>
    <overlaydata>
        <Range label="DECT" type="direction" selectable="1">
            <begin>1880 MHz</begin>
            <end>1900 MHz</end>
            <color>#1e88e5</color>
            <channels start="1880.928 MHz" width="1728 kHz" first="9" step="-1" count="10"/>
        </Range>
    </overlaydata>
</profile>

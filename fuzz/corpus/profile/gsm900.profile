<?xml version="1.0" encoding="UTF-8"?>
<profile id="gsm900">
    <validdevice>hf</validdevice>
    <label>GSM 900</label>
    <label lang="de">GSM 900</label>
    <description>The extended GSM band: handsets send in the uplink, base stations in the downlink.</description>
    <begin>875 MHz</begin>
    <end>965 MHz</end>
    <setting variable="ResolutionBandwidth">4</setting>
    <overlaydata>
        <Range label="Uplink" type="direction" selectable="1">
            <begin>880 MHz</begin>
            <end>915 MHz</end>
            <color>#43a047</color>
            <channels start="880.1 MHz" width="200 kHz" first="975" count="49"/>
            <channels start="889.9 MHz" width="200 kHz" first="0" count="125"/>
        </Range>
        <Range label="Downlink" type="direction" selectable="1">
            <begin>925 MHz</begin>
            <end>960 MHz</end>
            <color>#1e88e5</color>
            <channels start="925.1 MHz" width="200 kHz" first="975" count="49"/>
            <channels start="934.9 MHz" width="200 kHz" first="0" count="125"/>
        </Range>
    </overlaydata>
</profile>

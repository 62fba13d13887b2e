<?xml version="1.0" encoding="UTF-8"?>
<profile id="mains">
    <validdevice>nf</validdevice>
    <label>Mains 50 Hz</label>
    <label lang="de">Netz 50 Hz</label>
    <description>The mains frequency and its harmonics up to the ninth</description>
    <begin>10 Hz</begin>
    <end>500 Hz</end>
    <setting variable="ResolutionBandwidth">14</setting>
    <overlaydata>
        <Range label="Harmonics" type="direction" selectable="1">
            <begin>45 Hz</begin>
            <end>455 Hz</end>
            <color>#ffb300</color>
            <channels start="45 Hz" width="10 Hz" space="40 Hz" first="1" count="9"/>
        </Range>
    </overlaydata>
</profile>

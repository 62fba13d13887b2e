<?xml version="1.0" encoding="UTF-8"?>
<profile id="default_nf">
    <validdevice>nf</validdevice>
    <label>Default</label>
    <label lang="de">Standard</label>
    <description>Power supplies, lamps and screens</description>
    <begin>1 kHz</begin>
    <end>100 kHz</end>
    <setting variable="ResolutionBandwidth">9</setting>
</profile>

<?xml version="1.0" encoding="UTF-8"?>
<profile id="default_hf">
    <validdevice>hf</validdevice>
    <label>Default</label>
    <label lang="de">Standard</label>
    <description>The mobile radio and WLAN bands at a glance</description>
    <begin>700 MHz</begin>
    <end>2500 MHz</end>
    <setting variable="ResolutionBandwidth">1</setting>
</profile>

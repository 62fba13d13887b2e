<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- After a change, make the .qm file beside this one anew with lrelease. -->
<TS version="2.1" language="de_DE">
<context>
    <name>ZNFStaticRecal</name>
    <message>
        <source>Start Calibration</source>
        <translation>Kalibrierung starten</translation>
    </message>
    <message>
        <source>Stop Calibration</source>
        <translation>Kalibrierung abbrechen</translation>
    </message>
</context>
</TS>

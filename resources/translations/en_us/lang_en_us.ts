<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CrossOverBox</name>
    <message>
        <source>Crossover</source>
        <translation>CROSSOVER</translation>
    </message>
</context>
<context>
    <name>CrossOverBox_Style20</name>
    <message>
        <source>Crossover</source>
        <translation>CROSSOVER</translation>
    </message>
</context>
<context>
    <name>DSPDevice</name>
    <message>
        <source>Device disconnected, waiting connect ...</source>
        <translation>The device has been disconnected, please re-plug the USB!</translation>
    </message>
    <message>
        <source>Prepare upgrading, app size:%1 ...</source>
        <translation>Prepare upgrading, program image size:%1 ...</translation>
    </message>
    <message>
        <source>Sending app ... %1%</source>
        <translation>Sending program image ... %1%</translation>
    </message>
</context>
<context>
    <name>DevSourceSelector</name>
    <message>
        <source>Mix</source>
        <translation>MIX</translation>
    </message>
</context>
<context>
    <name>FrequencyScanBox</name>
    <message>
        <source>Start</source>
        <translation>START</translation>
    </message>
</context>
<context>
    <name>MixConfigPanel</name>
    <message>
        <source>Mix</source>
        <translation>MIX</translation>
    </message>
</context>
<context>
    <name>MsgBox</name>
    <message>
        <source>Notice</source>
        <translation>NOTICE</translation>
    </message>
</context>
<context>
    <name>OptionDialog</name>
    <message>
        <source>Notice</source>
        <translation>NOTICE</translation>
    </message>
</context>
<context>
    <name>SpeakerTestBox</name>
    <message>
        <source>Start</source>
        <translation>START</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>File</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>HELP</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>HOME</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>INPUT</translation>
    </message>
    <message>
        <source>RTA</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>VolumeBox</name>
    <message>
        <source>IN VOL</source>
        <translation>MAIN VOL</translation>
    </message>
</context>
</TS>

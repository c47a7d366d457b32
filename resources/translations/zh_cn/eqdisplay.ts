<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>EQDisplayPanel</name>
    <message>
        <source>HPF</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>LPF</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>F: %1</source>
        <translation>频率: %1</translation>
    </message>
    <message>
        <source>G: %1</source>
        <translation>增益: %1</translation>
    </message>
    <message>
        <source>Q: %1</source>
        <translation>Q值: %1</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CrossOverBox_Style20</name>
    <message>
        <source>Crossover</source>
        <translation>分频</translation>
    </message>
    <message>
        <source>HP</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>LP</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>BP</source>
        <translation>带通</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>FrequencyConfigBox_Style20</name>
    <message>
        <source>Freq</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>HZ</source>
        <translation>HZ</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>斜率</translation>
    </message>
    <message>
        <source>dB/oct</source>
        <translation>dB/oct</translation>
    </message>
</context>
<context>
    <name>FrequencyConfigBox</name>
    <message>
        <source>HP Freq</source>
        <translation>高通频率</translation>
    </message>
    <message>
        <source>LP Freq</source>
        <translation>低通频率</translation>
    </message>
</context>
</TS>

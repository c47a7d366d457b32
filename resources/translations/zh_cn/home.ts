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
<context>
    <name>GainConfigPanel_Style20</name>
    <message>
        <source>PHASE</source>
        <translation>相位</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>静音</translation>
    </message>
</context>
<context>
    <name>VolumeBox</name>
    <message>
        <source>IN VOL</source>
        <translation>主音量</translation>
    </message>
    <message>
        <source>OUT VOL</source>
        <translation>输出音量</translation>
    </message>
</context>
<context>
    <name>GainConfigPanel</name>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>厘米</translation>
    </message>
    <message>
        <source>Delays in milliseconds, or as the distance sound travels meanwhile in centimetres (at %1 m/s). Click to switch.</source>
        <translation>延时以毫秒显示，或以声音在此期间传播的距离（厘米，声速 %1 米/秒）显示。点击切换。</translation>
    </message>
</context>
</TS>

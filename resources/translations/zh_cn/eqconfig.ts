<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>EQWaveControler</name>
    <message>
        <source>CH%1</source>
        <translation>通道%1</translation>
    </message>
    <message>
        <source>Bypass</source>
        <translation>直通</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
</context>
<context>
    <name>WaveSwitchBox</name>
    <message>
        <source>CH</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>DISPLAY</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>CH%1</source>
        <translation>通道%1</translation>
    </message>
    <message>
        <source>SUM</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>The acoustic sum of the channels shown: each with its gain, mute, delay and phase</source>
        <translation>所显示通道的声学叠加：各通道计入其增益、静音、延时和相位</translation>
    </message>
    <message>
        <source>MEAS</source>
        <translation>测量</translation>
    </message>
    <message>
        <source>The measurements of the channels shown, dotted, their mean over the pass band at 0 dB</source>
        <translation>所显示通道的测量结果（点线），其通带内的平均值置于 0 dB</translation>
    </message>
</context>
<context>
    <name>EQdBRule</name>
    <message>
        <source>Freq</source>
        <translation>频率</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FrequencyScanBox</name>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>EQ</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>Equalise this channel from its measurement</source>
        <translation>按测量结果均衡该通道</translation>
    </message>
</context>
<context>
    <name>FreqSpectrumBox</name>
    <message>
        <source>Microphone calibration: %1</source>
        <translation>麦克风校准：%1</translation>
    </message>
    <message>
        <source>CH%1 imported from %2</source>
        <translation>CH%1 导入自 %2</translation>
    </message>
</context>
<context>
    <name>WaveControlBox</name>
    <message>
        <source>HOLD</source>
        <translation>保持</translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>退出</translation>
    </message>
</context>
</TS>

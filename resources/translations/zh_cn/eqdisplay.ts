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
    <message>
        <source>Drag a marker to move it: Shift moves it a tenth as fast, Ctrl keeps it to the first direction moved (frequency only or gain only).
After a click, the wheel changes the band&apos;s Q or the filter&apos;s slope.</source>
        <translation>拖动标记即可移动：按住 Shift 以十分之一的速度微调，按住 Ctrl 只沿最先移动的方向（仅频率或仅增益）。
单击后，滚轮改变该频段的 Q 值或滤波器的斜率。</translation>
    </message>
</context>
</TS>

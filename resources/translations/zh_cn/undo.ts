<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>EditHistory</name>
    <message>
        <source>%1 band %2 gain</source>
        <translation>%1 频段%2 增益</translation>
    </message>
    <message>
        <source>%1 band %2 frequency</source>
        <translation>%1 频段%2 频率</translation>
    </message>
    <message>
        <source>%1 band %2 Q</source>
        <translation>%1 频段%2 Q值</translation>
    </message>
    <message>
        <source>%1 band %2 on/off</source>
        <translation>%1 频段%2 开关</translation>
    </message>
    <message>
        <source>%1 band %2</source>
        <translation>%1 频段%2</translation>
    </message>
    <message>
        <source>%1 high-pass slope</source>
        <translation>%1 高通斜率</translation>
    </message>
    <message>
        <source>%1 low-pass slope</source>
        <translation>%1 低通斜率</translation>
    </message>
    <message>
        <source>%1 high-pass frequency</source>
        <translation>%1 高通频率</translation>
    </message>
    <message>
        <source>%1 low-pass frequency</source>
        <translation>%1 低通频率</translation>
    </message>
    <message>
        <source>%1 high-pass type</source>
        <translation>%1 高通类型</translation>
    </message>
    <message>
        <source>%1 low-pass type</source>
        <translation>%1 低通类型</translation>
    </message>
    <message>
        <source>%1 high-pass on/off</source>
        <translation>%1 高通开关</translation>
    </message>
    <message>
        <source>%1 low-pass on/off</source>
        <translation>%1 低通开关</translation>
    </message>
    <message>
        <source>%1 high-pass</source>
        <translation>%1 高通</translation>
    </message>
    <message>
        <source>%1 low-pass</source>
        <translation>%1 低通</translation>
    </message>
    <message>
        <source>%1 EQ reset</source>
        <translation>%1 EQ复位</translation>
    </message>
    <message>
        <source>%1 EQ bypass</source>
        <translation>%1 EQ直通</translation>
    </message>
    <message>
        <source>%1 gain</source>
        <translation>%1 增益</translation>
    </message>
    <message>
        <source>%1 mute</source>
        <translation>%1 静音</translation>
    </message>
    <message>
        <source>%1 delay</source>
        <translation>%1 延时</translation>
    </message>
    <message>
        <source>%1 phase</source>
        <translation>%1 相位</translation>
    </message>
    <message>
        <source>input source</source>
        <translation>输入源</translation>
    </message>
    <message>
        <source>%1 input %2 level</source>
        <translation>%1 输入%2 电平</translation>
    </message>
    <message>
        <source>%1 input switches</source>
        <translation>%1 输入开关</translation>
    </message>
    <message>
        <source>input volume</source>
        <translation>输入音量</translation>
    </message>
    <message>
        <source>output volume</source>
        <translation>输出音量</translation>
    </message>
    <message>
        <source>%1 speaker role</source>
        <translation>%1 扬声器类型</translation>
    </message>
    <message>
        <source>%1 settings from %2</source>
        <translation>%1 复制自 %2 的设置</translation>
    </message>
    <message>
        <source>%1 filters from a file</source>
        <translation>%1 从文件导入的滤波器</translation>
    </message>
    <message>
        <source>%1 delays and phases from the speaker test</source>
        <translation>%1 扬声器测试的延时和相位</translation>
    </message>
    <message>
        <source>%1 equaliser fitted to the measurement</source>
        <translation>%1 按测量拟合的均衡</translation>
    </message>
</context>
<context>
    <name>UndoButtons</name>
    <message>
        <source>Undo: %1</source>
        <translation>撤销：%1</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>重做：%1</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>没有可撤销的操作</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>没有可重做的操作</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SpeakerTestBox</name>
    <message>
        <source>GAIN</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Apply delays</source>
        <translation>应用延时</translation>
    </message>
    <message>
        <source>Set the output delays so that every speaker found arrives together</source>
        <translation>设置输出延时，使检测到的所有扬声器声音同时到达</translation>
    </message>
</context>
<context>
    <name>SpeakerStateBox</name>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
</context>
<context>
    <name>DelayProposalBox</name>
    <message>
        <source>Apply delays</source>
        <translation>应用延时</translation>
    </message>
    <message>
        <source>Set these output delays, so that the sound of every speaker found arrives at the listening position together?</source>
        <translation>是否设置以下输出延时，使检测到的所有扬声器声音同时到达聆听位置？</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距离</translation>
    </message>
    <message>
        <source>Delay now</source>
        <translation>当前延时</translation>
    </message>
    <message>
        <source>Proposed</source>
        <translation>建议延时</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 米</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source>Each distance was measured through the channel&apos;s delay now; the speaker farthest away plays at once (sound at %1 m/s). Channels without a speaker found keep their delays.</source>
        <translation>测得的距离包含通道的当前延时；最远的扬声器不加延时（声速按 %1 米/秒计算）。未检测到扬声器的通道保持原延时。</translation>
    </message>
    <message>
        <source>* Longer than the longest delay, %1 ms.</source>
        <translation>* 超过最大延时 %1 毫秒。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Polarity</source>
        <translation>极性</translation>
    </message>
    <message>
        <source>A ticked polarity sets the output phase as the test heard the speaker.</source>
        <translation>勾选的极性会按测试测得的结果设置输出相位。</translation>
    </message>
</context>
</TS>

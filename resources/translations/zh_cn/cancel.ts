<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LongOperation</name>
    <message>
        <source>Cancelled.</source>
        <translation>已取消。</translation>
    </message>
    <message>
        <source>The processor stopped answering.</source>
        <translation>处理器没有响应。</translation>
    </message>
    <message>
        <source>Another operation is still running: wait until it has ended.</source>
        <translation>另一项操作仍在进行：请等它结束。</translation>
    </message>
</context>
<context>
    <name>MsgBox</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>DSPDevice</name>
    <message>
        <source>Frequency sweep stopped before the end.</source>
        <translation>扫频未到终点就停止了。</translation>
    </message>
    <message>
        <source>No usable signal from the microphone: check the microphone and the volume, then try again.</source>
        <translation>麦克风没有可用的信号：请检查麦克风和音量，然后重试。</translation>
    </message>
    <message>
        <source>Delay and phase test failed.</source>
        <translation>延时和相位测试失败。</translation>
    </message>
    <message>
        <source>Scene %1 was not written completely.</source>
        <translation>场景 %1 没有完整写入。</translation>
    </message>
    <message>
        <source>Stopping now leaves the processor waiting for firmware. Stop anyway?</source>
        <translation>现在停止，处理器将停留在等待固件的状态。仍要停止吗？</translation>
    </message>
</context>
<context>
    <name>ReadWriteOptionBox</name>
    <message>
        <source>Overwrite scene %1?</source>
        <translation>覆盖场景 %1？</translation>
    </message>
    <message>
        <source>Delete scene %1?</source>
        <translation>删除场景 %1？</translation>
    </message>
</context>
<context>
    <name>ScenePosButton</name>
    <message>
        <source>Not written completely: write it again or read it.</source>
        <translation>没有完整写入：请重新写入或读取。</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DSPDevice</name>
    <message>
        <source>The processor is waiting for new firmware: an earlier upgrade did not finish. Choose the firmware file and finish the upgrade now?</source>
        <translation>处理器正在等待新固件：之前的升级没有完成。现在选择固件文件并完成升级吗？</translation>
    </message>
    <message>
        <source>The processor is waiting for new firmware: finish the upgrade first.</source>
        <translation>处理器正在等待新固件：请先完成升级。</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>FIRMWARE LOADER</source>
        <translation>固件升级模式</translation>
    </message>
</context>
</TS>

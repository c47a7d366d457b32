<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DSPDevice</name>
    <message>
        <source>The DSP is connected, but this user is not allowed to open it.
Install the udev rule 70-tuvo.rules (see the README), then unplug the USB cable and plug it in again.</source>
        <translation>DSP已连接，但当前用户无权打开该设备。
请安装 udev 规则 70-tuvo.rules（见 README），然后拔下并重新插入USB线。</translation>
    </message>
</context>
</TS>

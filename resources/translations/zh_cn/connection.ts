<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TitleBar</name>
    <message>
        <source>DEVICE NOT RESPONDING</source>
        <translation>设备无响应</translation>
    </message>
</context>
</TS>

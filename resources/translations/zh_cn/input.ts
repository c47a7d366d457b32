<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DevSourceSelector</name>
    <message>
        <source>HIGH-IN</source>
        <translation>高输入</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>蓝牙</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>光纤</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>线控</translation>
    </message>
</context>
<context>
    <name>InputCfgTitle</name>
    <message>
        <source>HIGH IN</source>
        <translation>高输入</translation>
    </message>
    <message>
        <source>LOW IN</source>
        <translation>低输入</translation>
    </message>
    <message>
        <source>SPDIF IN</source>
        <translation>光纤输入</translation>
    </message>
    <message>
        <source>BT IN</source>
        <translation>蓝牙输入</translation>
    </message>
    <message>
        <source>DSD IN</source>
        <translation>线控输入</translation>
    </message>
    <message>
        <source>L</source>
        <translation>左</translation>
    </message>
    <message>
        <source>R</source>
        <translation>右</translation>
    </message>
</context>
</TS>

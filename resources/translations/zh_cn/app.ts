<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DelayCloser</name>
    <message>
        <source>Warning!!!</source>
        <translation>警告!!!</translation>
    </message>
    <message>
        <source>The program has been opened, please check!</source>
        <translation>程序已被打开，请检查！</translation>
    </message>
</context>
</TS>

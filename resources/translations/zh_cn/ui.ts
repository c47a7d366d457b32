<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TitleBar</name>
    <message>
        <source>DEMO: virtual processor</source>
        <translation>演示：虚拟处理器</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>精确</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>经典</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>RTA</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>DEVICE CONNECTED</source>
        <translation>设备已连接</translation>
    </message>
    <message>
        <source>DEVICE DISCONNECTED</source>
        <translation>设备已断开</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>Load Default Scene</source>
        <translation>加载默认场景</translation>
    </message>
    <message>
        <source>Save As Default Scene</source>
        <translation>保存为默认场景</translation>
    </message>
    <message>
        <source>Delete Default Scene</source>
        <translation>删除默认场景</translation>
    </message>
    <message>
        <source>Load Scene From File</source>
        <translation>导入场景文件</translation>
    </message>
    <message>
        <source>Save Scene To File</source>
        <translation>导出场景到文件</translation>
    </message>
    <message>
        <source>Load Whole Scene</source>
        <translation>导入所有场景文件到设备</translation>
    </message>
    <message>
        <source>Save Whole Scene</source>
        <translation>导出设备所有场景到文件</translation>
    </message>
    <message>
        <source>Speaker Protection…</source>
        <translation>扬声器保护…</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The device is not matched</source>
        <translation>设备不匹配</translation>
    </message>
    <message>
        <source>The device is not matched, The current device is MTQ-7B, The device selected by UI is </source>
        <translation>设备不匹配，当前设备为MTQ-7B，UI选择的设备为</translation>
    </message>
    <message>
        <source>The device is not matched, The current device is MTQ-9D, The device selected by UI is </source>
        <translation>设备不匹配，当前设备为MTQ-9D，UI选择的设备为</translation>
    </message>
    <message>
        <source>The device is not matched, The current device is MTQ-9E, The device selected by UI is </source>
        <translation>设备不匹配，当前设备为MTQ-9E，UI选择的设备为</translation>
    </message>
    <message>
        <source>The device is not matched, The current device is MTQ-8C, The device selected by UI is </source>
        <translation>设备不匹配，当前设备为MTQ-8C，UI选择的设备为</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>PC SW Version: %1</source>
        <translation>电脑软件版本：%1</translation>
    </message>
    <message>
        <source>Built in %1</source>
        <translation>构建于 %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
</TS>

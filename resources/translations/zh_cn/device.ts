<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DSPDevice</name>
    <message>
        <source>DSP Version: </source>
        <translation>DSP版本：</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Device disconnected, waiting connect ...</source>
        <translation>设备已断开连接，请重新插入USB！</translation>
    </message>
    <message>
        <source>Loading ... %1%</source>
        <translation>正在加载 ... %1%</translation>
    </message>
    <message>
        <source>Reading ... %1%</source>
        <translation>正在读取 ... %1%</translation>
    </message>
    <message>
        <source>Writing ... %1%</source>
        <translation>正在写入 ... %1%</translation>
    </message>
    <message>
        <source>Sending app ... %1%</source>
        <translation>正在发送程序镜像 ... %1%</translation>
    </message>
    <message>
        <source>Upgrading</source>
        <translation>升级中</translation>
    </message>
    <message>
        <source>Select a upgrade file ...</source>
        <translation>请选择升级文件 ...</translation>
    </message>
    <message>
        <source>Device will reboot and enter upgrade process! Do you want continue ?</source>
        <translation>设备将会重启并进入升级模式！确定要继续吗？</translation>
    </message>
    <message>
        <source>Prepare for upgrade ...</source>
        <translation>正在进行升级准备 ...</translation>
    </message>
    <message>
        <source>Reset device ...</source>
        <translation>正在复位设备 ...</translation>
    </message>
    <message>
        <source>Reset DSP failed !</source>
        <translation>设备复位失败！</translation>
    </message>
    <message>
        <source>Waiting device ready to upgrade ...</source>
        <translation>正在等待设备进入升级状态 ...</translation>
    </message>
    <message>
        <source>Prepare upgrading, app size:%1 ...</source>
        <translation>准备升级，程序镜像大小为：%1 ...</translation>
    </message>
    <message>
        <source>Upgrade success!</source>
        <translation>升级成功！</translation>
    </message>
    <message>
        <source>Upgrade failed, recived crc(%1), need(%2) !</source>
        <translation>升级失败，接收到的校验和为%1，正确校验和为%2！</translation>
    </message>
    <message>
        <source>Upgrade failed, please re-plug the USB, and then try again!</source>
        <translation>升级失败，请重新插入USB后再次尝试！</translation>
    </message>
    <message>
        <source>Upgrade timeout, please re-plug the USB, and then try again!</source>
        <translation>升级超时，请重新拔插USB后再次尝试！</translation>
    </message>
    <message>
        <source>Upgrade timeout, please re-plug the USB, and then try to upgrade again!</source>
        <translation>升级超时，请重新拔插USB后再次尝试！</translation>
    </message>
    <message>
        <source>The device will be restored to the factory settings and all configurations will be erased. Do you want to continue?</source>
        <translation>设备将会被恢复出厂，所有的配置会被擦除，确定要继续吗？</translation>
    </message>
    <message>
        <source>Factory reseting, please wait ...</source>
        <translation>正在恢复出厂设置，请稍等 ...</translation>
    </message>
    <message>
        <source>Factory reset success !</source>
        <translation>恢复出厂设置成功！</translation>
    </message>
    <message>
        <source>Factory reset failed !</source>
        <translation>恢复出厂设置失败！</translation>
    </message>
    <message>
        <source>Frequency sweep in progress ...</source>
        <translation>正在进行扫频 ...</translation>
    </message>
    <message>
        <source>Frequency sweep is complete!</source>
        <translation>扫频已完毕！</translation>
    </message>
    <message>
        <source>Delay and phase testing is in progress ...</source>
        <translation>正在进行延时和相位测试 ...</translation>
    </message>
    <message>
        <source>Delay and phase testing is complete!</source>
        <translation>延时和相位测试完毕！</translation>
    </message>
</context>
</TS>

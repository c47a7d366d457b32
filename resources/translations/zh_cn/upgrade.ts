<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DSPDevice</name>
    <message>
        <source>Saving a backup of the configuration and the stored scenes ...</source>
        <translation>正在备份当前配置和已存储的场景 ...</translation>
    </message>
    <message>
        <source>Backup saved in %1</source>
        <translation>备份已保存在：%1</translation>
    </message>
    <message>
        <source>The backup in %1 could not be saved. Do you want to continue without a backup?</source>
        <translation>无法在%1保存备份。确定要在没有备份的情况下继续吗？</translation>
    </message>
    <message>
        <source>%1 is larger than 16 MiB, it is not a firmware image !</source>
        <translation>%1大于16 MiB，不是固件镜像！</translation>
    </message>
    <message>
        <source>%1 is a scene file, not a firmware image !</source>
        <translation>%1是场景文件，不是固件镜像！</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1（%2字节）</translation>
    </message>
</context>
</TS>

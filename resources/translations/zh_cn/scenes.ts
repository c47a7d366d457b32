<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DSPDevice</name>
    <message>
        <source>Send request failed !</source>
        <translation>发送请求失败！</translation>
    </message>
    <message>
        <source>Read data failed !</source>
        <translation>读取数据失败！</translation>
    </message>
    <message>
        <source>Write data failed !</source>
        <translation>写入数据失败！</translation>
    </message>
</context>
<context>
    <name>ConfigManger</name>
    <message>
        <source>Loading default scene ...</source>
        <translation>正在加载默认场景 ...</translation>
    </message>
    <message>
        <source>Load default scene %1 failed !</source>
        <translation>加载默认场景%1失败！</translation>
    </message>
    <message>
        <source>Select a scene ...</source>
        <translation>请选择场景 ...</translation>
    </message>
    <message>
        <source>Save scene %1 as default successful !</source>
        <translation>已将场景%1设为默认场景！</translation>
    </message>
    <message>
        <source>Failed to save scene %1 as default !</source>
        <translation>将场景%1设为默认场景失败！</translation>
    </message>
    <message>
        <source>Deleting default scene ...</source>
        <translation>正在删除默认场景 ...</translation>
    </message>
    <message>
        <source>Delete default sence successfully !</source>
        <translation>删除默认场景成功！</translation>
    </message>
    <message>
        <source>Delete default sence failed !</source>
        <translation>删除默认场景失败！</translation>
    </message>
    <message>
        <source>Export scene ...</source>
        <translation>导出场景 ...</translation>
    </message>
    <message>
        <source>Select a file to save scene ...</source>
        <translation>请选择保存场景的文件 ...</translation>
    </message>
    <message>
        <source>Reading scene %1 from device ...</source>
        <translation>正在从设备读取场景%1 ...</translation>
    </message>
    <message>
        <source>Read scene %1 failed !</source>
        <translation>读取场景%1失败！</translation>
    </message>
    <message>
        <source>Write scene %1 to file ...</source>
        <translation>正在将场景%1写入文件 ...</translation>
    </message>
    <message>
        <source>Write scene %1 to file successful !</source>
        <translation>场景%1已写入文件！</translation>
    </message>
    <message>
        <source>Write scene %1 to file failed !</source>
        <translation>场景%1写入文件失败！</translation>
    </message>
    <message>
        <source>Writing current scene configuration to file...</source>
        <translation>正在将当前场景配置写入文件...</translation>
    </message>
    <message>
        <source>Save the current scene configuration to the file successfully!</source>
        <translation>当前场景配置已保存到文件！</translation>
    </message>
    <message>
        <source>Save the current scene configuration to the file failed!</source>
        <translation>当前场景配置保存到文件失败！</translation>
    </message>
    <message>
        <source>No valid scene !</source>
        <translation>没有有效的场景！</translation>
    </message>
    <message>
        <source>Select a directory to save scene ...</source>
        <translation>请选择保存场景的文件夹 ...</translation>
    </message>
    <message>
        <source>Read scene %1 ...</source>
        <translation>正在读取场景%1 ...</translation>
    </message>
    <message>
        <source>Export scene finished !</source>
        <translation>场景导出完毕！</translation>
    </message>
    <message>
        <source>Import to scene ...</source>
        <translation>导入到场景 ...</translation>
    </message>
    <message>
        <source>Select scene file ...</source>
        <translation>请选择场景文件 ...</translation>
    </message>
    <message>
        <source>Write data to scene %1 ...</source>
        <translation>正在写入场景%1 ...</translation>
    </message>
    <message>
        <source>Write data to scene %1 failed !</source>
        <translation>写入场景%1失败！</translation>
    </message>
    <message>
        <source>Write data to scene %1 success !</source>
        <translation>写入场景%1成功！</translation>
    </message>
    <message>
        <source>Refresh parameter ...</source>
        <translation>正在刷新参数 ...</translation>
    </message>
    <message>
        <source>Refresh parameter failed !</source>
        <translation>刷新参数失败！</translation>
    </message>
    <message>
        <source>Select a scene file to import ...</source>
        <translation>请选择要导入的场景文件 ...</translation>
    </message>
    <message>
        <source>The selected file is invalid!</source>
        <translation>所选文件无效！</translation>
    </message>
    <message>
        <source>Importing scene file ...</source>
        <translation>正在导入场景文件 ...</translation>
    </message>
    <message>
        <source>Scene file imported successfully!</source>
        <translation>场景文件导入成功！</translation>
    </message>
    <message>
        <source>Select scene files ...</source>
        <translation>请选择场景文件 ...</translation>
    </message>
    <message>
        <source>Import scene finished !</source>
        <translation>场景导入完毕！</translation>
    </message>
</context>
<context>
    <name>ReadWriteOptionBox</name>
    <message>
        <source>POS</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Failed to save current configuration !</source>
        <translation>保存当前配置失败！</translation>
    </message>
    <message>
        <source>Saving ... %1%</source>
        <translation>正在保存 ... %1%</translation>
    </message>
    <message>
        <source>Loading ...</source>
        <translation>正在加载 ...</translation>
    </message>
    <message>
        <source>Delete sence %1 ...</source>
        <translation>正在删除场景%1 ...</translation>
    </message>
    <message>
        <source>Delete sence %1 successfully !</source>
        <translation>删除场景%1成功！</translation>
    </message>
    <message>
        <source>Delete sence %1 failed !</source>
        <translation>删除场景%1失败！</translation>
    </message>
</context>
<context>
    <name>SceneSelector</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Scene %1</source>
        <translation>场景%1</translation>
    </message>
</context>
<context>
    <name>SceneFileSelctor</name>
    <message>
        <source>Select sence files ...</source>
        <translation>选择场景文件 ...</translation>
    </message>
    <message>
        <source>Select scene files ...</source>
        <translation>请选择场景文件 ...</translation>
    </message>
    <message>
        <source>Select scene file ...</source>
        <translation>请选择场景文件 ...</translation>
    </message>
    <message>
        <source>Invalid scene file !</source>
        <translation>无效的场景文件！</translation>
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
        <source>POS%1</source>
        <translation>位置%1</translation>
    </message>
    <message>
        <source>Look up ...</source>
        <translation>浏览 ...</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TweeterGuard</name>
    <message>
        <source>%1 kHz</source>
        <translation>%1 kHz</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>%1 with its high-pass at %2</source>
        <translation>%1 的高通为 %2</translation>
    </message>
    <message>
        <source>%1 with its high-pass off</source>
        <translation>%1 的高通已关闭</translation>
    </message>
    <message>
        <source>This leaves %1: tweeters can be damaged below %2. Continue?</source>
        <translation>此操作将使 %1：高音扬声器在 %2 以下可能损坏。是否继续？</translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>CH%1 (%2)</source>
        <translation>通道%1（%2）</translation>
    </message>
</context>
<context>
    <name>SpeakerProtectionBox</name>
    <message>
        <source>Speaker Protection</source>
        <translation>扬声器保护</translation>
    </message>
    <message>
        <source>Ask before an edit, a role, a scene or an undo leaves a tweeter (FL, FR, RL or RR TW) with its high-pass off or set below:</source>
        <translation>在编辑、角色、场景或撤销使高音扬声器（前左、前右、后左或后右高音）的高通关闭或低于以下频率之前先询问：</translation>
    </message>
    <message>
        <source>Protect tweeters below</source>
        <translation>保护高音扬声器，低于</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OutputConfigBox</name>
    <message>
        <source>CH%1</source>
        <translation>通道%1</translation>
    </message>
    <message>
        <source>CH0%1</source>
        <translation>通道0%1</translation>
    </message>
    <message>
        <source>NOTUSED</source>
        <translation>空</translation>
    </message>
    <message>
        <source>FL FULL</source>
        <translation>前左全频</translation>
    </message>
    <message>
        <source>FR FULL</source>
        <translation>前右全频</translation>
    </message>
    <message>
        <source>FL TW</source>
        <translation>前左高音</translation>
    </message>
    <message>
        <source>FR TW</source>
        <translation>前右高音</translation>
    </message>
    <message>
        <source>FL MR</source>
        <translation>前左中音</translation>
    </message>
    <message>
        <source>FR MR</source>
        <translation>前右中音</translation>
    </message>
    <message>
        <source>FL WF</source>
        <translation>前左低音</translation>
    </message>
    <message>
        <source>FR WF</source>
        <translation>前右低音</translation>
    </message>
    <message>
        <source>CENTER2</source>
        <translation>中置2</translation>
    </message>
    <message>
        <source>CENTER1</source>
        <translation>中置1</translation>
    </message>
    <message>
        <source>RL TW</source>
        <translation>后左高音</translation>
    </message>
    <message>
        <source>RR TW</source>
        <translation>后右高音</translation>
    </message>
    <message>
        <source>RL MR</source>
        <translation>后左中音</translation>
    </message>
    <message>
        <source>RR MR</source>
        <translation>后右中音</translation>
    </message>
    <message>
        <source>RL WF</source>
        <translation>后左低音</translation>
    </message>
    <message>
        <source>RR WF</source>
        <translation>后右低音</translation>
    </message>
    <message>
        <source>SUB1</source>
        <translation>超低音1</translation>
    </message>
    <message>
        <source>SUB2</source>
        <translation>超低音2</translation>
    </message>
    <message>
        <source>RL FULL</source>
        <translation>后左全频</translation>
    </message>
    <message>
        <source>RR FULL</source>
        <translation>后右全频</translation>
    </message>
</context>
<context>
    <name>ChnTypeCfgMenu</name>
    <message>
        <source>NOTUSED</source>
        <translation>空</translation>
    </message>
    <message>
        <source>FL FULL</source>
        <translation>前左全频</translation>
    </message>
    <message>
        <source>FR FULL</source>
        <translation>前右全频</translation>
    </message>
    <message>
        <source>FL TW</source>
        <translation>前左高音</translation>
    </message>
    <message>
        <source>FR TW</source>
        <translation>前右高音</translation>
    </message>
    <message>
        <source>FL MR</source>
        <translation>前左中音</translation>
    </message>
    <message>
        <source>FR MR</source>
        <translation>前右中音</translation>
    </message>
    <message>
        <source>FL WF</source>
        <translation>前左低音</translation>
    </message>
    <message>
        <source>FR WF</source>
        <translation>前右低音</translation>
    </message>
    <message>
        <source>CENTER2</source>
        <translation>中置2</translation>
    </message>
    <message>
        <source>CENTER1</source>
        <translation>中置1</translation>
    </message>
    <message>
        <source>RL TW</source>
        <translation>后左高音</translation>
    </message>
    <message>
        <source>RR TW</source>
        <translation>后右高音</translation>
    </message>
    <message>
        <source>RL MR</source>
        <translation>后左中音</translation>
    </message>
    <message>
        <source>RR MR</source>
        <translation>后右中音</translation>
    </message>
    <message>
        <source>RL WF</source>
        <translation>后左低音</translation>
    </message>
    <message>
        <source>RR WF</source>
        <translation>后右低音</translation>
    </message>
    <message>
        <source>SUB1</source>
        <translation>超低音1</translation>
    </message>
    <message>
        <source>SUB2</source>
        <translation>超低音2</translation>
    </message>
    <message>
        <source>RL FULL</source>
        <translation>后左全频</translation>
    </message>
    <message>
        <source>RR FULL</source>
        <translation>后右全频</translation>
    </message>
    <message>
        <source>Copy settings to…</source>
        <translation>复制设置到…</translation>
    </message>
    <message>
        <source>Mirror to the other side</source>
        <translation>镜像到另一侧</translation>
    </message>
    <message>
        <source>HP</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>LP</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>%1 off</source>
        <translation>%1 关闭</translation>
    </message>
    <message>
        <source>%1 %2 Hz, %3 dB/oct</source>
        <translation>%1 %2 Hz，%3 dB/倍频程</translation>
    </message>
    <message>
        <source>CH%1 as %2 takes that role&apos;s crossover in place of its tuned one:
%3
→ %4
Change the role?</source>
        <translation>通道%1 设为 %2 后将使用该角色的分频，替换已调好的分频：
%3
→ %4
是否更改角色？</translation>
    </message>
</context>
<context>
    <name>CopySettingsBox</name>
    <message>
        <source>Copy settings to…</source>
        <translation>复制设置到…</translation>
    </message>
    <message>
        <source>Mirror to the other side</source>
        <translation>镜像到另一侧</translation>
    </message>
    <message>
        <source>Give the ticked channels the equaliser, crossovers, gain and phase of %1:</source>
        <translation>将 %1 的均衡器、分频、增益和相位复制到勾选的通道：</translation>
    </message>
    <message>
        <source>The delay too</source>
        <translation>同时复制延时</translation>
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
        <source>CH%1  %2</source>
        <translation>通道%1  %2</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TuneText</name>
    <message>
        <source>Bessel</source>
        <translation>贝塞尔</translation>
    </message>
    <message>
        <source>Linkwitz</source>
        <translation>林克维茨</translation>
    </message>
    <message>
        <source>Butterworth</source>
        <translation>巴特沃斯</translation>
    </message>
    <message>
        <source>%1 dB/oct</source>
        <translation>%1 dB/倍频程</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 左</translation>
    </message>
    <message>
        <source>%1 right</source>
        <translation>%1 右</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 输入%2</translation>
    </message>
</context>
<context>
    <name>TuneDiff</name>
    <message>
        <source>%1 role: %2 → %3</source>
        <translation>%1 扬声器角色：%2 → %3</translation>
    </message>
    <message>
        <source>%1 high-pass: %2 → %3</source>
        <translation>%1 高通：%2 → %3</translation>
    </message>
    <message>
        <source>%1 low-pass: %2 → %3</source>
        <translation>%1 低通：%2 → %3</translation>
    </message>
    <message>
        <source>%1 band %2: gain %3 → %4 dB</source>
        <translation>%1 频段%2：增益 %3 → %4 dB</translation>
    </message>
    <message>
        <source>%1 band %2: %3 → %4 Hz</source>
        <translation>%1 频段%2：%3 → %4 Hz</translation>
    </message>
    <message>
        <source>%1 band %2: Q %3 → %4</source>
        <translation>%1 频段%2：Q值 %3 → %4</translation>
    </message>
    <message>
        <source>%1 gain: %2 → %3 dB</source>
        <translation>%1 增益：%2 → %3 dB</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>muted</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>bypassed</source>
        <translation>旁路</translation>
    </message>
    <message>
        <source>%1 output: %2 → %3</source>
        <translation>%1 输出：%2 → %3</translation>
    </message>
    <message>
        <source>%1 delay: %2 → %3 ms</source>
        <translation>%1 延时：%2 → %3 毫秒</translation>
    </message>
    <message>
        <source>%1 phase: %2° → %3°</source>
        <translation>%1 相位：%2° → %3°</translation>
    </message>
    <message>
        <source>%1 EQ: %2 → %3</source>
        <translation>%1 均衡：%2 → %3</translation>
    </message>
    <message>
        <source>%1 dB</source>
        <translation>%1 dB</translation>
    </message>
    <message>
        <source>off (%1 dB)</source>
        <translation>关（%1 dB）</translation>
    </message>
    <message>
        <source>mix: %1 → %2: %3 → %4</source>
        <translation>混音：%1 → %2：%3 → %4</translation>
    </message>
    <message>
        <source>%1: stored data the tool does not edit differs (scene bytes %2)</source>
        <translation>%1：本软件不编辑的存储数据不同（场景字节 %2）</translation>
    </message>
    <message>
        <source>stored data outside the model&apos;s channels differs (scene bytes %1)</source>
        <translation>该型号通道之外的存储数据不同（场景字节 %1）</translation>
    </message>
</context>
<context>
    <name>TuneActions</name>
    <message>
        <source>Select a tune file to compare ...</source>
        <translation>选择要比较的调音文件 ...</translation>
    </message>
    <message>
        <source>%1 is not a tune file for the %2.</source>
        <translation>%1 不是 %2 的调音文件。</translation>
    </message>
    <message>
        <source>%1 (fingerprint %2) → live tune (fingerprint %3)</source>
        <translation>%1（指纹 %2）→ 当前调音（指纹 %3）</translation>
    </message>
    <message>
        <source>Compare With Tune File</source>
        <translation>与调音文件比较</translation>
    </message>
    <message>
        <source>Save the tune report ...</source>
        <translation>保存调音报告 ...</translation>
    </message>
    <message>
        <source>The report could not be written to %1: %2</source>
        <translation>无法将报告写入 %1：%2</translation>
    </message>
    <message>
        <source>Tune report written to %1 (%2 pages).</source>
        <translation>调音报告已写入 %1（共 %2 页）。</translation>
    </message>
</context>
<context>
    <name>TuneCompareBox</name>
    <message>
        <source>The tunes are the same.</source>
        <translation>两个调音相同。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>Tune fingerprint: %1</source>
        <translation>调音指纹：%1</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Open Tune File…</source>
        <translation>打开调音文件…</translation>
    </message>
    <message>
        <source>Save Tune File</source>
        <translation>保存调音文件</translation>
    </message>
    <message>
        <source>Save Tune File As…</source>
        <translation>调音文件另存为…</translation>
    </message>
    <message>
        <source>Close Tune File</source>
        <translation>关闭调音文件</translation>
    </message>
    <message>
        <source>Compare With Tune File…</source>
        <translation>与调音文件比较…</translation>
    </message>
    <message>
        <source>Tune Report (PDF)…</source>
        <translation>调音报告（PDF）…</translation>
    </message>
    <message>
        <source>OFFLINE: %1</source>
        <translation>离线：%1</translation>
    </message>
</context>
<context>
    <name>TuneFileSession</name>
    <message>
        <source>%1 is not a tune file.</source>
        <translation>%1 不是调音文件。</translation>
    </message>
    <message>
        <source>%1 is made for a model with %2 inputs and %3 outputs, which this tool does not tune.</source>
        <translation>%1 适用于 %2 路输入、%3 路输出的型号，本软件不支持该型号。</translation>
    </message>
    <message>
        <source>%1 is a tune for the %2, and this window tunes the %3.</source>
        <translation>%1 是 %2 的调音，而本窗口调试的是 %3。</translation>
    </message>
    <message>
        <source>The tune could not be written to %1.</source>
        <translation>无法将调音写入 %1。</translation>
    </message>
    <message>
        <source>The processor is not an %1: nothing was sent, and the tune stays open offline.</source>
        <translation>处理器不是 %1：未发送任何内容，调音仍以离线方式打开。</translation>
    </message>
    <message>
        <source>The processor did not answer: nothing was sent, and the tune stays open offline.</source>
        <translation>处理器无应答：未发送任何内容，调音仍以离线方式打开。</translation>
    </message>
</context>
<context>
    <name>TuneFileQuestions</name>
    <message>
        <source>Open a tune file ...</source>
        <translation>打开调音文件 ...</translation>
    </message>
    <message>
        <source>Save the tune file as ...</source>
        <translation>调音文件另存为 ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open Tune File</source>
        <translation>打开调音文件</translation>
    </message>
    <message>
        <source>%1 fits more than one model. Which processor is it for?</source>
        <translation>%1 适用于多个型号。它是哪一款处理器的调音？</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>未保存的更改</translation>
    </message>
    <message>
        <source>The tune %1 has changes that are not saved.</source>
        <translation>调音 %1 有未保存的更改。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Processor connected: %1</source>
        <translation>处理器已连接：%1</translation>
    </message>
    <message>
        <source>Send the open tune to the processor&apos;s current scene?</source>
        <translation>将打开的调音发送到处理器的当前场景？</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Keep editing offline</source>
        <translation>继续离线编辑</translation>
    </message>
    <message>
        <source>Discard the tune</source>
        <translation>放弃该调音</translation>
    </message>
</context>
<context>
    <name>TuneReport</name>
    <message>
        <source>live configuration</source>
        <translation>当前配置</translation>
    </message>
    <message>
        <source>scene %1 stored in the processor</source>
        <translation>处理器中存储的场景 %1</translation>
    </message>
    <message>
        <source>Tune report %1 (%2)</source>
        <translation>调音报告 %1（%2）</translation>
    </message>
    <message>
        <source>the PDF could not be started</source>
        <translation>无法创建 PDF</translation>
    </message>
    <message>
        <source>%1 dB</source>
        <translation>%1 dB</translation>
    </message>
    <message>
        <source>%1, muted</source>
        <translation>%1，静音</translation>
    </message>
    <message>
        <source>%1 ms (%2 cm)</source>
        <translation>%1 毫秒（%2 厘米）</translation>
    </message>
    <message>
        <source>Fingerprint %1</source>
        <translation>指纹 %1</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>第 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>%1 % (%2 dB)</source>
        <translation>%1 %（%2 dB）</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>角色</translation>
    </message>
    <message>
        <source>High-pass</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>Low-pass</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>相位</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source>Tune report</source>
        <translation>调音报告</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>not known (a tune file does not say)</source>
        <translation>未知（调音文件中没有记录）</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Fingerprint</source>
        <translation>指纹</translation>
    </message>
    <message>
        <source>Tune</source>
        <translation>调音</translation>
    </message>
    <message>
        <source>Input source and volumes</source>
        <translation>输入源与音量</translation>
    </message>
    <message>
        <source>Input source</source>
        <translation>输入源</translation>
    </message>
    <message>
        <source>Input volume</source>
        <translation>输入音量</translation>
    </message>
    <message>
        <source>Output volume</source>
        <translation>输出音量</translation>
    </message>
    <message>
        <source>A tune file holds no input source and no volumes: the processor keeps them. The mixing of every source follows.</source>
        <translation>调音文件不包含输入源和音量：它们保存在处理器中。下面列出每个输入源的混音。</translation>
    </message>
    <message>
        <source>Mixing (dB into each output; – not mixed in)</source>
        <translation>混音（混入各输出的 dB；– 表示未混入）</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>输出通道</translation>
    </message>
    <message>
        <source>Bands not at 0 dB</source>
        <translation>非 0 dB 的频段</translation>
    </message>
    <message>
        <source>Every band is at 0 dB.</source>
        <translation>所有频段均为 0 dB。</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>频段</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Equaliser</source>
        <translation>均衡器</translation>
    </message>
    <message>
        <source>bypassed: the bands below are kept, not applied</source>
        <translation>已旁路：下列频段已保存但未生效</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Every output&apos;s response</source>
        <translation>所有输出的频响</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>EqFitBox</name>
    <message>
        <source>EQ from the measurement: CH%1</source>
        <translation>按测量结果均衡：通道%1</translation>
    </message>
    <message>
        <source>Choose a target curve ...</source>
        <translation>选择目标曲线 ...</translation>
    </message>
    <message>
        <source>Target curves (*.txt *.csv);;All files (*)</source>
        <translation>目标曲线 (*.txt *.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>无法读取 %1。</translation>
    </message>
    <message>
        <source>The sweep did not end complete: the measurement is as it was.</source>
        <translation>扫频未完整结束：测量结果保持不变。</translation>
    </message>
    <message>
        <source>Written to %1. Measure again to see how close it came.</source>
        <translation>已写入%1。请再次测量，查看实际接近程度。</translation>
    </message>
    <message>
        <source>%1 bands. Predicted: RMS %2 dB, largest %3 dB (before: RMS %4 dB).</source>
        <translation>%1 个频段。预计：均方根 %2 dB，最大 %3 dB（均衡前：均方根 %4 dB）。</translation>
    </message>
    <message>
        <source>A cancellation at %1 (%2 dB deep) is left alone: boost cannot fill it.</source>
        <translation>%1 处的抵消凹陷（深 %2 dB）不作处理：提升无法填平。</translation>
    </message>
    <message>
        <source>Measured again: RMS %1 dB, largest %2 dB at %3.</source>
        <translation>再次测量：均方根 %1 dB，最大 %2 dB，位于 %3。</translation>
    </message>
    <message>
        <source>Within ±%1 dB.</source>
        <translation>在 ±%1 dB 以内。</translation>
    </message>
    <message>
        <source>Not within ±%1 dB at %2.</source>
        <translation>在 %2 处超出 ±%1 dB。</translation>
    </message>
    <message>
        <source>No measurement yet: Add position sweeps the channel.</source>
        <translation>尚无测量结果：点击“添加位置”对该通道扫频。</translation>
    </message>
    <message>
        <source>Measurement read from %1.</source>
        <translation>测量结果读取自 %1。</translation>
    </message>
    <message>
        <source>Measurement: %1 microphone position(s), the last at %2.</source>
        <translation>测量结果：%1 个话筒位置，最后一次在 %2。</translation>
    </message>
    <message>
        <source>Add position</source>
        <translation>添加位置</translation>
    </message>
    <message>
        <source>Sweep again with the microphone somewhere else; the measurement becomes the average of the positions</source>
        <translation>将话筒移到别处再次扫频；测量结果为各位置的平均</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>平直</translation>
    </message>
    <message>
        <source>Car</source>
        <translation>汽车</translation>
    </message>
    <message>
        <source>House curve file…</source>
        <translation>目标曲线文件…</translation>
    </message>
    <message>
        <source>Bass rise</source>
        <translation>低音提升</translation>
    </message>
    <message>
        <source>Treble fall</source>
        <translation>高音衰减</translation>
    </message>
    <message>
        <source>Max boost</source>
        <translation>最大提升</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>1/3 octave</source>
        <translation>1/3 倍频程</translation>
    </message>
    <message>
        <source>1/6 octave</source>
        <translation>1/6 倍频程</translation>
    </message>
    <message>
        <source>1/12 octave</source>
        <translation>1/12 倍频程</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Apply to linked channels (%1)</source>
        <translation>应用到联动通道（%1）</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>拟合</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Measure again</source>
        <translation>再次测量</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>EqTarget</name>
    <message>
        <source>Flat</source>
        <translation>平直</translation>
    </message>
    <message>
        <source>Car</source>
        <translation>汽车</translation>
    </message>
    <message>
        <source>%1 holds no lines of frequency and dB.</source>
        <translation>%1 中没有“频率 dB”行。</translation>
    </message>
</context>
</TS>

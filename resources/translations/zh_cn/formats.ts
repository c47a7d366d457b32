<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FilterList</name>
    <message>
        <source>Butterworth</source>
        <translation>巴特沃斯</translation>
    </message>
    <message>
        <source>Bessel</source>
        <translation>贝塞尔</translation>
    </message>
    <message>
        <source>Linkwitz-Riley</source>
        <translation>林克维茨-瑞利</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>a peaking filter needs Fc, Gain and Q: %1 missing</source>
        <translation>峰值滤波器需要 Fc、增益和 Q：缺少 %1</translation>
    </message>
    <message>
        <source>Fc %1 → %2 Hz</source>
        <translation>Fc %1 → %2 Hz</translation>
    </message>
    <message>
        <source>gain %1 → %2 dB</source>
        <translation>增益 %1 → %2 dB</translation>
    </message>
    <message>
        <source>Q %1 → %2</source>
        <translation>Q %1 → %2</translation>
    </message>
    <message>
        <source>high-pass</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>low-pass</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>a %1 with Q needs its Q</source>
        <translation>带 Q 的%1需要给出 Q</translation>
    </message>
    <message>
        <source>a %1 with Q %2 is of no family the processor plays</source>
        <translation>Q 为 %2 的%1不属于处理器支持的任何类型</translation>
    </message>
    <message>
        <source>a %1 needs its Fc</source>
        <translation>%1需要给出 Fc</translation>
    </message>
    <message>
        <source>this model offers no %1 dB/oct %2 %3</source>
        <translation>此型号不提供 %1 dB/oct %2 %3</translation>
    </message>
    <message>
        <source>%1 %2 Hz %3 dB/oct %4: taken as the channel&apos;s crossover when ticked</source>
        <translation>%1 %2 Hz %3 dB/oct %4：勾选后作为该通道的分频器</translation>
    </message>
    <message>
        <source>switched off</source>
        <translation>已关闭</translation>
    </message>
    <message>
        <source>no filter</source>
        <translation>无滤波器</translation>
    </message>
    <message>
        <source>shelving filters cannot become bands: the processor&apos;s bands are peaking filters</source>
        <translation>搁架滤波器不能作为频段：处理器的频段是峰值滤波器</translation>
    </message>
    <message>
        <source>notch filters cannot become bands: the processor&apos;s bands are peaking filters</source>
        <translation>陷波滤波器不能作为频段：处理器的频段是峰值滤波器</translation>
    </message>
    <message>
        <source>all-pass filters cannot become bands: the processor&apos;s bands are peaking filters</source>
        <translation>全通滤波器不能作为频段：处理器的频段是峰值滤波器</translation>
    </message>
    <message>
        <source>band-pass filters cannot become bands: the processor&apos;s bands are peaking filters</source>
        <translation>带通滤波器不能作为频段：处理器的频段是峰值滤波器</translation>
    </message>
    <message>
        <source>filter type %1 is not known</source>
        <translation>未知的滤波器类型 %1</translation>
    </message>
    <message>
        <source>preamp %1 dB: offered as the channel&apos;s output gain change</source>
        <translation>前级增益 %1 dB：可作为该通道输出增益的调整</translation>
    </message>
    <message>
        <source>graphic curve of %1 points: fitted onto the 31 bands</source>
        <translation>%1 点的图示曲线：拟合到 31 个频段</translation>
    </message>
    <message>
        <source>the graphic curve is not a list of &quot;frequency gain&quot; pairs</source>
        <translation>图示曲线不是“频率 增益”的数对列表</translation>
    </message>
    <message>
        <source>header</source>
        <translation>文件头</translation>
    </message>
    <message>
        <source>not understood</source>
        <translation>无法识别</translation>
    </message>
    <message>
        <source>The file has %1 peaking filters; the processor has %2 bands per channel.</source>
        <translation>文件有 %1 个峰值滤波器；处理器每个通道只有 %2 个频段。</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Import Filters…</source>
        <translation>导入滤波器…</translation>
    </message>
    <message>
        <source>Export Filters…</source>
        <translation>导出滤波器…</translation>
    </message>
    <message>
        <source>Export Measurement…</source>
        <translation>导出测量…</translation>
    </message>
    <message>
        <source>Import Measurement…</source>
        <translation>导入测量…</translation>
    </message>
    <message>
        <source>Microphone Calibration…</source>
        <translation>麦克风校准…</translation>
    </message>
</context>
<context>
    <name>FilterImportBox</name>
    <message>
        <source>taken</source>
        <translation>采用</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>已调整</translation>
    </message>
    <message>
        <source>crossover</source>
        <translation>分频</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>ignored</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>Import Filters</source>
        <translation>导入滤波器</translation>
    </message>
    <message>
        <source>%1: %2 taken, %3 changed, %4 crossover, %5 refused, %6 ignored.</source>
        <translation>%1：采用 %2 行，调整 %3 行，分频 %4 行，拒绝 %5 行，忽略 %6 行。</translation>
    </message>
    <message>
        <source>Nothing can be written.</source>
        <translation>无法写入任何内容。</translation>
    </message>
    <message>
        <source>The bands take the filters in file order; the bands left over go to 0 dB.</source>
        <translation>各频段按文件顺序取用滤波器；其余频段设为 0 dB。</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>Into %1</source>
        <translation>写入 %1</translation>
    </message>
    <message>
        <source>All linked channels (%1)</source>
        <translation>所有联调通道（%1）</translation>
    </message>
    <message>
        <source>Preamp %1 dB as an output gain change</source>
        <translation>前级 %1 dB 作为输出增益调整</translation>
    </message>
    <message>
        <source>Butterworth</source>
        <translation>巴特沃斯</translation>
    </message>
    <message>
        <source>Bessel</source>
        <translation>贝塞尔</translation>
    </message>
    <message>
        <source>Linkwitz-Riley</source>
        <translation>林克维茨-瑞利</translation>
    </message>
    <message>
        <source>High-pass %1 Hz %2 dB/oct %3 as the crossover (line %4)</source>
        <translation>高通 %1 Hz %2 dB/oct %3 作为分频（第 %4 行）</translation>
    </message>
    <message>
        <source>Low-pass %1 Hz %2 dB/oct %3 as the crossover (line %4)</source>
        <translation>低通 %1 Hz %2 dB/oct %3 作为分频（第 %4 行）</translation>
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
<context>
    <name>FormatActions</name>
    <message>
        <source>Measuring program filter list (*.txt)</source>
        <translation>测量软件滤波器列表 (*.txt)</translation>
    </message>
    <message>
        <source>PC equaliser filter list (*.txt)</source>
        <translation>电脑均衡器滤波器列表 (*.txt)</translation>
    </message>
    <message>
        <source>Select a filter list ...</source>
        <translation>选择滤波器列表 ...</translation>
    </message>
    <message>
        <source>Filter lists (*.txt);;All files (*)</source>
        <translation>滤波器列表 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>无法读取 %1。</translation>
    </message>
    <message>
        <source>The equaliser of %1 is bypassed: its bands were left as they are.</source>
        <translation>%1 的均衡器已旁通：其频段保持不变。</translation>
    </message>
    <message>
        <source>Save the filter list ...</source>
        <translation>保存滤波器列表 ...</translation>
    </message>
    <message>
        <source>The filter list could not be written to %1.</source>
        <translation>滤波器列表无法写入 %1。</translation>
    </message>
    <message>
        <source>Measurement as text (*.txt)</source>
        <translation>文本格式测量 (*.txt)</translation>
    </message>
    <message>
        <source>Measurement as FRD (*.frd)</source>
        <translation>FRD 格式测量 (*.frd)</translation>
    </message>
    <message>
        <source>Save the measurement ...</source>
        <translation>保存测量 ...</translation>
    </message>
    <message>
        <source>CH%1 has no measurement yet: sweep it on the measurement page first.</source>
        <translation>CH%1 还没有测量：请先在测量页面扫频。</translation>
    </message>
    <message>
        <source>The measurement could not be written to %1.</source>
        <translation>无法将测量写入 %1。</translation>
    </message>
    <message>
        <source>Measurements (*.txt *.frd);;All files (*)</source>
        <translation>测量文件 (*.txt *.frd);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Select a measurement ...</source>
        <translation>选择测量文件 ...</translation>
    </message>
    <message>
        <source>%1 is not a measurement: no rows of frequency and level were found.</source>
        <translation>%1 不是测量文件：没有找到频率和电平数据行。</translation>
    </message>
    <message>
        <source>%1 has too few points between 20 Hz and 20 kHz to stand for a sweep.</source>
        <translation>%1 在 20 Hz 到 20 kHz 之间的数据点太少，不能作为扫频曲线。</translation>
    </message>
    <message>
        <source>No microphone calibration is applied.</source>
        <translation>未使用麦克风校准。</translation>
    </message>
    <message>
        <source>Applied now: %1</source>
        <translation>当前使用：%1</translation>
    </message>
    <message>
        <source>Microphone Calibration</source>
        <translation>麦克风校准</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>选择文件…</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Select a calibration file ...</source>
        <translation>选择校准文件 ...</translation>
    </message>
    <message>
        <source>Calibration files (*.txt *.cal *.frd);;All files (*)</source>
        <translation>校准文件 (*.txt *.cal *.frd);;所有文件 (*)</translation>
    </message>
    <message>
        <source>%1 is not a microphone calibration: no rows of frequency and dB were found.</source>
        <translation>%1 不是麦克风校准文件：没有找到频率和 dB 数据行。</translation>
    </message>
</context>
</TS>

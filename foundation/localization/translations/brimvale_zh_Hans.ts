<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hans" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Connected to %@</source>
        <translation>已连接到 %@</translation>
    </message>
    <message>
        <source>Controlling %@</source>
        <translation>正在控制 %@</translation>
    </message>
    <message>
        <source>Preparing %@</source>
        <translation>正在准备 %@</translation>
    </message>
    <message>
        <source>Updated from %@</source>
        <translation>已从 %@ 更新</translation>
    </message>
    <message>
        <source>Could not start remote control: %@</source>
        <translation>无法开始远程控制：%@</translation>
    </message>
    <message>
        <source>Connection diagnostics</source>
        <translation>连接诊断</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Start recording on both devices, try the connection, then export a file from each device.</source>
        <translation>请在两台设备上开始录制，尝试连接，然后从每台设备导出一个文件。</translation>
    </message>
    <message>
        <source>Recording connection events</source>
        <translation>正在录制连接事件</translation>
    </message>
    <message>
        <source>Recording is off</source>
        <translation>录制已关闭</translation>
    </message>
    <message numerus="yes">
        <source>%lld events saved</source>
        <translation>
            <numerusform>已保存 %lld 个事件</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>Start new recording</source>
        <translation>开始新的录制</translation>
    </message>
    <message>
        <source>Export diagnostics…</source>
        <translation>导出诊断信息…</translation>
    </message>
    <message>
        <source>Recording stops after 30 minutes. Up to 6,000 recent events are kept locally for 24 hours and survive an app restart. Starting a new recording replaces the previous one.</source>
        <translation>录制将在 30 分钟后停止。最多 6,000 个最近的事件会在本地保留 24 小时，重新启动应用后仍会保留。开始新的录制会替换之前的录制。</translation>
    </message>
    <message>
        <source>Exports include connection timing, network interface types and path checks. Network addresses are replaced with tags. Passwords, sign-in tokens, authorization codes and screen contents are excluded. Files are shared only when you export them.</source>
        <translation>导出内容包括连接时间、网络接口类型和路径检查。网络地址会替换为标签。密码、登录令牌、授权码和屏幕内容不会包含在内。只有在你导出时才会共享文件。</translation>
    </message>
    <message>
        <source>The recording could not be saved locally. Export it before quitting the app.</source>
        <translation>无法在本地保存录制。请在退出应用前将其导出。</translation>
    </message>
    <message>
        <source>Delete recording</source>
        <translation>删除录制</translation>
    </message>
    <message>
        <source>Delete this recording?</source>
        <translation>要删除此录制吗？</translation>
    </message>
    <message>
        <source>There is no recent recording to export. Start a new recording and try again.</source>
        <translation>没有可导出的最近录制。请开始新的录制后重试。</translation>
    </message>
    <message>
        <source>Could not export the recording. Please choose another location and try again.</source>
        <translation>无法导出录制。请选择其他位置后重试。</translation>
    </message>
    <message>
        <source>Diagnostics exported. Share the files from both devices together.</source>
        <translation>诊断信息已导出。请将两台设备的文件一起分享。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>在文件管理器中显示</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>打开设置</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>这台电脑</translation>
    </message>
    <message>
        <source>⌘</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>⌘N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Refresh tasks (⌘R)</source>
        <translation>刷新任务 (Ctrl+R)</translation>
    </message>
    <message>
        <source>Press ⌘↩ to send.</source>
        <translation>按 Ctrl+Enter 发送。</translation>
    </message>
    <message>
        <source>⌘-click to select pages. Drag to reorder. Double-click to read.</source>
        <translation>按住 Ctrl 点按以选择页面。拖移以重新排序。连按两次以阅读。</translation>
    </message>
    <message>
        <source>Return to This Mac</source>
        <translation>返回这台电脑</translation>
    </message>
    <message>
        <source>Control Another Mac</source>
        <translation>控制另一台电脑</translation>
    </message>
    <message>
        <source>Choose how this Mac will share input.</source>
        <translation>选择这台电脑共享输入的方式。</translation>
    </message>
    <message>
        <source>Enter the login password for this Mac.</source>
        <translation>输入这台电脑的登录密码。</translation>
    </message>
    <message>
        <source>Saved on this Mac</source>
        <translation>已保存在这台电脑上</translation>
    </message>
    <message>
        <source>Saved only on this Mac</source>
        <translation>仅保存在这台电脑上</translation>
    </message>
    <message>
        <source>Utilities run on this Mac.</source>
        <translation>实用工具在这台电脑上运行。</translation>
    </message>
    <message>
        <source>Texts are compared on this Mac.</source>
        <translation>文本在这台电脑上进行比较。</translation>
    </message>
    <message>
        <source>Scanning your Mac…</source>
        <translation>正在扫描你的电脑…</translation>
    </message>
    <message>
        <source>Small tools for your Mac.</source>
        <translation>适用于你电脑的小工具。</translation>
    </message>
    <message>
        <source>Controlling %@. Press %@ to return to this Mac.</source>
        <translation>正在控制 %@。按 %@ 返回这台电脑。</translation>
    </message>
    <message>
        <source>Select the other Mac to connect.</source>
        <translation>选择要连接的另一台电脑。</translation>
    </message>
    <message>
        <source>Allow Screen Recording in System Settings to capture your screen.</source>
        <translation>请在“设置”中允许屏幕录制，以便捕获你的屏幕。</translation>
    </message>
    <message>
        <source>Allow Screen Recording access in System Settings, then try again.</source>
        <translation>请在“设置”中允许屏幕录制权限，然后重试。</translation>
    </message>
    <message>
        <source>Allow Microphone access in System Settings, or continue without the microphone.</source>
        <translation>请在“设置”中允许访问麦克风，或在不使用麦克风的情况下继续。</translation>
    </message>
    <message>
        <source>Allow Brimvale to use Bluetooth in System Settings, then try again.</source>
        <translation>请在“设置”中允许 Brimvale 使用蓝牙，然后重试。</translation>
    </message>
    <message>
        <source>Compress &amp; Extract</source>
        <translation>压缩与解压</translation>
    </message>
    <message>
        <source>Text Compare</source>
        <translation>文本比较</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Drop files, folders, or archives to choose an operation automatically.</source>
        <translation>拖入文件、文件夹或压缩包，将自动选择操作。</translation>
    </message>
    <message>
        <source>Drop here</source>
        <translation>拖放到此处</translation>
    </message>
    <message>
        <source>Choose Files or Folders…</source>
        <translation>选择文件或文件夹…</translation>
    </message>
    <message>
        <source>Add More…</source>
        <translation>添加更多…</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>压缩</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>解压</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>This selection includes both files and archives.</source>
        <translation>所选内容同时包含文件和压缩包。</translation>
    </message>
    <message>
        <source>Compress All</source>
        <translation>全部压缩</translation>
    </message>
    <message>
        <source>Extract Archives Only</source>
        <translation>仅解压压缩包</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>压缩包名称</translation>
    </message>
    <message>
        <source>ZIP filename encoding</source>
        <translation>ZIP 文件名编码</translation>
    </message>
    <message>
        <source>Automatic (ZIP encoding)</source>
        <translation>自动（ZIP 编码）</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>更改…</translation>
    </message>
    <message>
        <source>Each archive is extracted into a folder with the same name.</source>
        <translation>每个压缩包都会解压到同名文件夹中。</translation>
    </message>
    <message>
        <source>Switch to Compression</source>
        <translation>切换到压缩</translation>
    </message>
    <message>
        <source>Archive progress</source>
        <translation>压缩进度</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Files are processed on this Mac.</source>
        <translation>文件在这台电脑上处理。</translation>
    </message>
    <message>
        <source>Drop more archives</source>
        <translation>拖入更多压缩包</translation>
    </message>
    <message>
        <source>Drop more files or folders</source>
        <translation>拖入更多文件或文件夹</translation>
    </message>
    <message>
        <source>To compress · %lld</source>
        <translation>待压缩 · %lld</translation>
    </message>
    <message>
        <source>To extract · %lld</source>
        <translation>待解压 · %lld</translation>
    </message>
    <message>
        <source>Selected items · %lld</source>
        <translation>所选项目 · %lld</translation>
    </message>
    <message>
        <source>Extract to</source>
        <translation>解压到</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>保存到</translation>
    </message>
    <message>
        <source>Beside each archive</source>
        <translation>压缩包所在位置</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Start Extraction</source>
        <translation>开始解压</translation>
    </message>
    <message>
        <source>Start Compression</source>
        <translation>开始压缩</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>正在取消…</translation>
    </message>
    <message>
        <source>Processing…</source>
        <translation>正在处理…</translation>
    </message>
    <message>
        <source>Remove %@</source>
        <translation>移除 %@</translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation>保留两者</translation>
    </message>
    <message>
        <source>Change Location…</source>
        <translation>更改位置…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Files larger than 10 MB can&apos;t be compared.</source>
        <translation>无法比较大于 10 MB 的文件。</translation>
    </message>
    <message>
        <source>This file doesn&apos;t contain readable text.</source>
        <translation>此文件不包含可读文本。</translation>
    </message>
    <message>
        <source>The file couldn&apos;t be opened.</source>
        <translation>无法打开此文件。</translation>
    </message>
    <message>
        <source>Comparison options</source>
        <translation>比较选项</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Compare two texts or code snippets side by side.</source>
        <translation>并排比较两段文本或代码片段。</translation>
    </message>
    <message>
        <source>View</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>Ignore leading and trailing whitespace</source>
        <translation>忽略首尾空白</translation>
    </message>
    <message>
        <source>Ignore all whitespace</source>
        <translation>忽略所有空白</translation>
    </message>
    <message>
        <source>Ignore case</source>
        <translation>忽略大小写</translation>
    </message>
    <message>
        <source>Ignore blank lines</source>
        <translation>忽略空行</translation>
    </message>
    <message>
        <source>Collapse unchanged lines</source>
        <translation>折叠未更改的行</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>交换</translation>
    </message>
    <message>
        <source>Swap Original and Changed</source>
        <translation>交换原始和更改后</translation>
    </message>
    <message>
        <source>Clear both sides</source>
        <translation>清除两侧</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>正在比较…</translation>
    </message>
    <message>
        <source>No differences</source>
        <translation>没有差异</translation>
    </message>
    <message>
        <source>Previous Change (⌥⌘↑)</source>
        <translation>上一处更改 (Ctrl+Alt+↑)</translation>
    </message>
    <message>
        <source>Previous Change</source>
        <translation>上一处更改</translation>
    </message>
    <message>
        <source>Next Change (⌥⌘↓)</source>
        <translation>下一处更改 (Ctrl+Alt+↓)</translation>
    </message>
    <message>
        <source>Next Change</source>
        <translation>下一处更改</translation>
    </message>
    <message>
        <source>Type or paste text, or drop a file here.</source>
        <translation>键入或粘贴文本，或将文件拖放到此处。</translation>
    </message>
    <message>
        <source>Add text to both sides to compare.</source>
        <translation>在两侧都添加文本以进行比较。</translation>
    </message>
    <message>
        <source>Edit Texts</source>
        <translation>编辑文本</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Previous or next change: ⌥⌘↑ ⌥⌘↓</source>
        <translation>上一处或下一处更改：Ctrl+Alt+↑ Ctrl+Alt+↓</translation>
    </message>
    <message>
        <source>%lld added</source>
        <translation>新增 %lld</translation>
    </message>
    <message>
        <source>%lld removed</source>
        <translation>删除 %lld</translation>
    </message>
    <message>
        <source>%lld modified</source>
        <translation>修改 %lld</translation>
    </message>
    <message>
        <source>The clipboard contains no text.</source>
        <translation>剪贴板中没有文本。</translation>
    </message>
    <message>
        <source>Change %lld of %lld</source>
        <translation>第 %lld 处更改，共 %lld 处</translation>
    </message>
    <message>
        <source>1 change</source>
        <translation>1 处更改</translation>
    </message>
    <message>
        <source>%lld changes</source>
        <translation>%lld 处更改</translation>
    </message>
    <message>
        <source>1 line</source>
        <translation>1 行</translation>
    </message>
    <message>
        <source>%lld lines</source>
        <translation>%lld 行</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>空</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>混合</translation>
    </message>
    <message>
        <source>Line endings differ: Original uses %@, Changed uses %@.</source>
        <translation>行尾不同：原始使用 %@，更改后使用 %@。</translation>
    </message>
    <message>
        <source>No line break at the end of Changed.</source>
        <translation>更改后的文本末尾没有换行符。</translation>
    </message>
    <message>
        <source>No line break at the end of Original.</source>
        <translation>原始文本末尾没有换行符。</translation>
    </message>
    <message>
        <source>The two texts are identical.</source>
        <translation>两段文本完全相同。</translation>
    </message>
    <message>
        <source>Some differences are hidden by the current options.</source>
        <translation>部分差异被当前选项隐藏。</translation>
    </message>
    <message>
        <source>Only the line endings differ.</source>
        <translation>仅行尾不同。</translation>
    </message>
    <message>
        <source>Only the line break at the end differs.</source>
        <translation>仅末尾的换行符不同。</translation>
    </message>
    <message>
        <source>Changes in the file</source>
        <translation>文件中的更改</translation>
    </message>
    <message>
        <source>Change overview</source>
        <translation>更改概览</translation>
    </message>
    <message numerus="yes">
        <source>%lld unchanged lines</source>
        <translation>
            <numerusform>%lld 行未更改</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy Original Line</source>
        <translation>拷贝原始行</translation>
    </message>
    <message>
        <source>Edit Original at Line %lld</source>
        <translation>在第 %lld 行编辑原始文本</translation>
    </message>
    <message>
        <source>Copy Changed Line</source>
        <translation>拷贝更改后的行</translation>
    </message>
    <message>
        <source>Edit Changed at Line %lld</source>
        <translation>在第 %lld 行编辑更改后的文本</translation>
    </message>
    <message>
        <source>Show unchanged lines</source>
        <translation>显示未更改的行</translation>
    </message>
    <message>
        <source>Long line shortened</source>
        <translation>长行已缩短</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>更改后</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Reopen task</source>
        <translation>重新打开任务</translation>
    </message>
    <message>
        <source>Complete task</source>
        <translation>完成任务</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>清除搜索</translation>
    </message>
    <message>
        <source>Close %@</source>
        <translation>关闭 %@</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Add notes…</source>
        <translation>添加备注…</translation>
    </message>
    <message>
        <source>Brimvale</source>
        <translation>Brimvale</translation>
    </message>
    <message>
        <source>APP INFORMATION</source>
        <translation>应用信息</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>应用版本</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>构建版本</translation>
    </message>
    <message>
        <source>Could not save your session securely. Check Keychain access and try again.</source>
        <translation>无法安全地保存你的会话。请检查密码存储的访问权限后重试。</translation>
    </message>
    <message>
        <source>Retry Keychain access</source>
        <translation>重试访问密码存储</translation>
    </message>
    <message>
        <source>Awaiting confirmation</source>
        <translation>等待确认</translation>
    </message>
    <message>
        <source>Account deletion accepted</source>
        <translation>账户删除请求已接受</translation>
    </message>
    <message>
        <source>Account access and device permissions have been revoked.</source>
        <translation>账户访问权限和设备授权已被撤销。</translation>
    </message>
    <message>
        <source>Personal account and device data have been removed.</source>
        <translation>个人账户和设备数据已被删除。</translation>
    </message>
    <message>
        <source>Personal account and device data are scheduled for removal by %@.</source>
        <translation>个人账户和设备数据将在 %@ 前删除。</translation>
    </message>
    <message>
        <source>Connections on this device are closed. The service has not yet confirmed the deletion result.</source>
        <translation>此设备上的连接已关闭。服务尚未确认删除结果。</translation>
    </message>
    <message>
        <source>Finish local cleanup</source>
        <translation>完成本地清理</translation>
    </message>
    <message>
        <source>Check deletion status</source>
        <translation>检查删除状态</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Signed-in devices</source>
        <translation>已登录的设备</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Send Feedback</source>
        <translation>发送反馈</translation>
    </message>
    <message>
        <source>Default storage folder</source>
        <translation>默认存储文件夹</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>删除账户</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>网站</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>隐私</translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>条款</translation>
    </message>
    <message>
        <source>There are task changes waiting to upload. Cancel and refresh Tasks to upload them first, or sign out and keep them on this device for this account. Remote connections on this device will end.</source>
        <translation>有任务更改等待上传。请取消并刷新“任务”以先上传这些更改，或退出登录并将其保留在此设备上供此账户使用。此设备上的远程连接将会结束。</translation>
    </message>
    <message>
        <source>Remote connections on this device will end.</source>
        <translation>此设备上的远程连接将会结束。</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Manage your account and the devices signed in to it.</source>
        <translation>管理你的账户以及登录到该账户的设备。</translation>
    </message>
    <message>
        <source>Account service is unavailable. Existing connections can continue.</source>
        <translation>账户服务不可用。现有连接可以继续。</translation>
    </message>
    <message>
        <source>Record and export connection attempts</source>
        <translation>录制并导出连接尝试</translation>
    </message>
    <message numerus="yes">
        <source>%lld devices</source>
        <translation>
            <numerusform>%lld 台设备</numerusform>
        </translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>No signed-in devices to display. Refresh to try again.</source>
        <translation>没有可显示的已登录设备。请刷新后重试。</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>此设备</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>·</source>
        <translation>·</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Sign out of this device?</source>
        <translation>要让此设备退出登录吗？</translation>
    </message>
    <message>
        <source>Sign this device out of your account?</source>
        <translation>要让此设备退出你的账户吗？</translation>
    </message>
    <message>
        <source>Sign out %@</source>
        <translation>让 %@ 退出登录</translation>
    </message>
    <message>
        <source>Add image</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Feedback submitted</source>
        <translation>反馈已提交</translation>
    </message>
    <message>
        <source>Thank you for your feedback. We’ll follow up by email.</source>
        <translation>感谢你的反馈。我们会通过电子邮件跟进。</translation>
    </message>
    <message>
        <source>Share a suggestion or tell us about a problem.</source>
        <translation>分享建议或告诉我们遇到的问题。</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>Up to 3 images, 3 MB each. PNG, JPEG, WebP or HEIC.</source>
        <translation>最多 3 张图片，每张不超过 3 MB。支持 PNG、JPEG 或 WebP。</translation>
    </message>
    <message>
        <source>Reading image…</source>
        <translation>正在读取图片…</translation>
    </message>
    <message>
        <source>We’ll reply to your account email.</source>
        <translation>我们会回复到你的账户电子邮件。</translation>
    </message>
    <message>
        <source>Submit feedback</source>
        <translation>提交反馈</translation>
    </message>
    <message>
        <source>%lld / 2,000</source>
        <translation>%lld / 2,000</translation>
    </message>
    <message>
        <source>Image %lld</source>
        <translation>图片 %lld</translation>
    </message>
    <message>
        <source>Remove image</source>
        <translation>移除图片</translation>
    </message>
    <message>
        <source>Submitting…</source>
        <translation>正在提交…</translation>
    </message>
    <message>
        <source>language.system_default</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>language.english</source>
        <translation>English</translation>
    </message>
    <message>
        <source>language.chinese_simplified</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>language.chinese_traditional</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>已登录</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Language for the app UI</source>
        <translation>应用界面的语言</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Rename device</source>
        <translation>重命名设备</translation>
    </message>
    <message>
        <source>Choose a name to show on your account’s device list.</source>
        <translation>选择一个在账户设备列表中显示的名称。</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>设备名称</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Use 1–80 characters without control characters.</source>
        <translation>请使用 1–80 个字符，不要包含控制字符。</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>正在保存…</translation>
    </message>
    <message>
        <source>Resend code</source>
        <translation>重新发送验证码</translation>
    </message>
    <message>
        <source>Resend in %llds</source>
        <translation>%lld 秒后可重新发送</translation>
    </message>
    <message>
        <source>Sign in to Brimvale</source>
        <translation>登录 Brimvale</translation>
    </message>
    <message>
        <source>Use the same email on every device.</source>
        <translation>请在每台设备上使用同一个电子邮件地址。</translation>
    </message>
    <message>
        <source>Sign in again to restore your session.</source>
        <translation>重新登录以恢复你的会话。</translation>
    </message>
    <message>
        <source>Sign in again</source>
        <translation>重新登录</translation>
    </message>
    <message>
        <source>Connect to restore your session or finish signing out.</source>
        <translation>连接网络以恢复你的会话或完成退出登录。</translation>
    </message>
    <message>
        <source>Use a different account</source>
        <translation>使用其他账户</translation>
    </message>
    <message>
        <source>Sign in to the same account to restore your session.</source>
        <translation>登录同一个账户以恢复你的会话。</translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation>通过 Apple 继续</translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation>通过 Google 继续</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>电子邮件地址</translation>
    </message>
    <message>
        <source>Enter a valid email address.</source>
        <translation>请输入有效的电子邮件地址。</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>发送验证码</translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation>查看你的电子邮件</translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation>6 位验证码</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Use another email</source>
        <translation>使用其他电子邮件</translation>
    </message>
    <message>
        <source>Signing in…</source>
        <translation>正在登录…</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隐私政策</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>服务条款</translation>
    </message>
    <message>
        <source>Enter the 6-digit code sent to %@.</source>
        <translation>请输入发送到 %@ 的 6 位验证码。</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>使用电子邮件登录</translation>
    </message>
    <message>
        <source>Keep Editing</source>
        <translation>继续编辑</translation>
    </message>
    <message>
        <source>Quit Without Saving</source>
        <translation>不保存并退出</translation>
    </message>
    <message>
        <source>Brimvale could not finish saving changes in these editors.</source>
        <translation>Brimvale 无法完成保存这些编辑器中的更改。</translation>
    </message>
    <message>
        <source>Quit without saving?</source>
        <translation>不保存就退出吗？</translation>
    </message>
    <message>
        <source>Saving changes before quitting…</source>
        <translation>正在保存更改，随后退出…</translation>
    </message>
    <message>
        <source>Quitting Brimvale</source>
        <translation>正在退出 Brimvale</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Remote app</source>
        <translation>远程应用</translation>
    </message>
    <message>
        <source>This part of Brimvale is not available yet.</source>
        <translation>Brimvale 的这一部分暂不可用。</translation>
    </message>
    <message>
        <source>Keep awake</source>
        <translation>保持唤醒</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>What would you like to view?</source>
        <translation>你想查看什么？</translation>
    </message>
    <message>
        <source>Use Git repositories or transfer files without opening a remote screen.</source>
        <translation>无需打开远程屏幕即可使用 Git 仓库或传输文件。</translation>
    </message>
    <message>
        <source>Recent apps</source>
        <translation>最近使用的应用</translation>
    </message>
    <message>
        <source>No recent apps yet</source>
        <translation>还没有最近使用的应用</translation>
    </message>
    <message>
        <source>Apps you open appear here with their saved display and quality settings.</source>
        <translation>你打开的应用会显示在这里，并保留其显示和画质设置。</translation>
    </message>
    <message>
        <source>Open %@ using its last display and quality settings</source>
        <translation>使用上次的显示和画质设置打开 %@</translation>
    </message>
    <message>
        <source>Preparing desktop…</source>
        <translation>正在准备桌面…</translation>
    </message>
    <message>
        <source>Opening app…</source>
        <translation>正在打开应用…</translation>
    </message>
    <message>
        <source>Choose content</source>
        <translation>选择内容</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Closing a remote screen keeps this computer connected.</source>
        <translation>关闭远程屏幕后，这台电脑仍保持连接。</translation>
    </message>
    <message>
        <source>Prevents idle sleep and locking while Brimvale runs.</source>
        <translation>在 Brimvale 运行时阻止闲置睡眠和锁屏。</translation>
    </message>
    <message>
        <source>Paused until you sign in</source>
        <translation>已暂停，直到你登录</translation>
    </message>
    <message>
        <source>Paused while the desktop is unavailable</source>
        <translation>桌面不可用，已暂停</translation>
    </message>
    <message>
        <source>Could not keep this computer awake</source>
        <translation>无法让这台电脑保持唤醒</translation>
    </message>
    <message>
        <source>macOS could not enable Keep awake (%@). Try again.</source>
        <translation>桌面无法启用保持唤醒（%@）。请重试。</translation>
    </message>
    <message>
        <source>macOS could not release a Keep awake request. Try again.</source>
        <translation>桌面无法释放保持唤醒请求。请重试。</translation>
    </message>
    <message>
        <source>Mind Map</source>
        <translation>思维导图</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>PowerPoint</source>
        <translation>PowerPoint</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>笔记</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>屏幕录制</translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation>显示设置</translation>
    </message>
    <message>
        <source>Bluetooth Keyboard &amp; Mouse</source>
        <translation>蓝牙键盘和鼠标</translation>
    </message>
    <message>
        <source>Keyboard &amp; Mouse over the Local Network</source>
        <translation>通过局域网共享键盘和鼠标</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>翻译</translation>
    </message>
    <message>
        <source>JSON Formatter</source>
        <translation>JSON 格式化</translation>
    </message>
    <message>
        <source>API Debugger</source>
        <translation>API 调试</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Container Manager</source>
        <translation>容器管理</translation>
    </message>
    <message>
        <source>Disk Cleanup</source>
        <translation>磁盘清理</translation>
    </message>
    <message>
        <source>Permission guide</source>
        <translation>权限指南</translation>
    </message>
    <message>
        <source>Close permission guide</source>
        <translation>关闭权限指南</translation>
    </message>
    <message>
        <source>Drag Brimvale to the Screen &amp; System Audio Recording list above.</source>
        <translation>此桌面截取屏幕无需授权。</translation>
    </message>
    <message>
        <source>Open Screen &amp; System Audio Recording in System Settings, then drag Brimvale into that list.</source>
        <translation>此桌面截取屏幕无需授权；在 Wayland 上，每次开始截取时都会询问。</translation>
    </message>
    <message>
        <source>Drag Brimvale to the System Audio Recording Only list above.</source>
        <translation>此桌面录制系统音频无需授权。</translation>
    </message>
    <message>
        <source>Open System Audio Recording Only in System Settings, then drag Brimvale into that list.</source>
        <translation>此桌面录制系统音频无需授权。</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Accessibility.</source>
        <translation>请在“设置”中打开“辅助功能”并启用一项辅助功能，以便 Brimvale 读取其他应用的控件。</translation>
    </message>
    <message>
        <source>Open Privacy &amp; Security → Accessibility in System Settings, then drag Brimvale into that list.</source>
        <translation>请在“设置”中打开“辅助功能”并启用一项辅助功能，以便 Brimvale 读取其他应用的控件。</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Full Disk Access.</source>
        <translation>此桌面访问文件无需授权：Brimvale 可以读取你的账户能读取的内容。</translation>
    </message>
    <message>
        <source>Open Full Disk Access in System Settings, then drag Brimvale into that list.</source>
        <translation>此桌面访问文件无需授权：Brimvale 可以读取你的账户能读取的内容。</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Input Monitoring.</source>
        <translation>此桌面监听按键无需授权。</translation>
    </message>
    <message>
        <source>Open Input Monitoring in System Settings, then drag Brimvale into that list.</source>
        <translation>此桌面监听按键无需授权。</translation>
    </message>
    <message>
        <source>Choose version</source>
        <translation>选择版本</translation>
    </message>
    <message>
        <source>Collapse Office</source>
        <translation>收起办公</translation>
    </message>
    <message>
        <source>Expand Office</source>
        <translation>展开办公</translation>
    </message>
    <message>
        <source>Collapse utilities</source>
        <translation>收起实用工具</translation>
    </message>
    <message>
        <source>Expand utilities</source>
        <translation>展开实用工具</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>已展开</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>已收起</translation>
    </message>
    <message>
        <source>My Mac</source>
        <translation>我的电脑</translation>
    </message>
    <message>
        <source>Remote session active</source>
        <translation>远程会话进行中</translation>
    </message>
    <message>
        <source>Remote devices</source>
        <translation>远程设备</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>这台电脑</translation>
    </message>
    <message>
        <source>Git repositories</source>
        <translation>Git 仓库</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>File transfer</source>
        <translation>文件传输</translation>
    </message>
    <message>
        <source>Shared Clipboard</source>
        <translation>共享剪贴板</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>终端</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>办公</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>实用工具</translation>
    </message>
    <message>
        <source>%@ is not available in this version of Brimvale yet.</source>
        <translation>此版本的 Brimvale 暂不提供 %@。</translation>
    </message>
    <message>
        <source>Update Brimvale</source>
        <translation>更新 Brimvale</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>立即更新</translation>
    </message>
    <message>
        <source>Remind me tomorrow</source>
        <translation>明天提醒我</translation>
    </message>
    <message>
        <source>Update could not start</source>
        <translation>无法开始更新</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Use default destination</source>
        <translation>使用默认位置</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一个</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>未找到</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 个匹配项</translation>
    </message>
    <message>
        <source>%lld matches</source>
        <translation>%lld 个匹配项</translation>
    </message>
    <message>
        <source>Brimvale keeps your session in the desktop&apos;s password store, which is not available. Start or unlock it (for example GNOME Keyring or KWallet), then choose Retry.</source>
        <translation>Brimvale 将你的会话保存在桌面的密码存储中，但它目前不可用。请启动或解锁它（例如 GNOME 密钥环或 KWallet），然后选择“重试”。</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>已删除</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>已添加</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Keep %@</source>
        <translation>保留 %@</translation>
    </message>
    <message>
        <source>Shared Clipboards Differ</source>
        <translation>共享剪贴板内容不一致</translation>
    </message>
    <message>
        <source>Choose which content to keep. The other device will be overwritten and synced.</source>
        <translation>请选择要保留的内容。另一台设备上的内容将被覆盖并同步。</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>复制文本</translation>
    </message>
    <message>
        <source>Paste at cursor</source>
        <translation>粘贴到光标处</translation>
    </message>
    <message>
        <source>Clear text</source>
        <translation>清除文本</translation>
    </message>
    <message>
        <source>Clear all shared text</source>
        <translation>清除所有共享文本</translation>
    </message>
    <message>
        <source>Type or paste Markdown…</source>
        <translation>输入或粘贴 Markdown…</translation>
    </message>
    <message>
        <source>Syncing shared text…</source>
        <translation>正在同步共享文本…</translation>
    </message>
    <message>
        <source>Clear shared clipboard?</source>
        <translation>要清除共享剪贴板吗？</translation>
    </message>
    <message>
        <source>This clears the shared text on this device and the connected computer.</source>
        <translation>这会清除本设备和已连接电脑上的共享文本。</translation>
    </message>
    <message>
        <source>This clears the saved shared clipboard text on this device.</source>
        <translation>这会清除本设备上保存的共享剪贴板文本。</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to sync Shared Clipboard.</source>
        <translation>请在另一台设备上更新 Brimvale 以同步共享剪贴板。</translation>
    </message>
    <message>
        <source>Waiting for the other device…</source>
        <translation>正在等待另一台设备…</translation>
    </message>
    <message>
        <source>Unexpected end of input; expected &apos;%@&apos;.</source>
        <translation>输入意外结束；应为“%@”。</translation>
    </message>
    <message>
        <source>Expected a value but found %@.</source>
        <translation>此处应为值，但找到了 %@。</translation>
    </message>
    <message>
        <source>Expected a double-quoted key but found %@.</source>
        <translation>此处应为双引号括起的键，但找到了 %@。</translation>
    </message>
    <message>
        <source>Expected &apos;,&apos; or &apos;%@&apos; but found %@.</source>
        <translation>此处应为“,”或“%@”，但找到了 %@。</translation>
    </message>
    <message>
        <source>Trailing comma before &apos;%@&apos; is not allowed.</source>
        <translation>“%@”前不允许有多余的逗号。</translation>
    </message>
    <message>
        <source>Expected &apos;%@&apos; but found &apos;%@&apos;.</source>
        <translation>此处应为“%@”，但找到了“%@”。</translation>
    </message>
    <message>
        <source>Control character %@ must be escaped in strings.</source>
        <translation>字符串中的控制字符 %@ 必须转义。</translation>
    </message>
    <message>
        <source>Invalid escape sequence %@.</source>
        <translation>无效的转义序列 %@。</translation>
    </message>
    <message>
        <source>Unexpected %@ in number.</source>
        <translation>数字中出现意外的 %@。</translation>
    </message>
    <message>
        <source>%@ is not a valid JSON number.</source>
        <translation>%@ 不是有效的 JSON 数字。</translation>
    </message>
    <message>
        <source>JSON literals are lowercase; use %@ instead of %@.</source>
        <translation>JSON 字面量为小写；请使用 %@ 而不是 %@。</translation>
    </message>
    <message>
        <source>Unexpected %@; expected a string, number, object, array, true, false, or null.</source>
        <translation>意外的 %@；此处应为字符串、数字、对象、数组、true、false 或 null。</translation>
    </message>
    <message>
        <source>Nesting is deeper than %@ levels.</source>
        <translation>嵌套超过 %@ 层。</translation>
    </message>
    <message>
        <source>The input is empty.</source>
        <translation>输入为空。</translation>
    </message>
    <message>
        <source>Unexpected end of input; expected a value.</source>
        <translation>输入意外结束；此处应为值。</translation>
    </message>
    <message>
        <source>Strings must use double quotes, not single quotes.</source>
        <translation>字符串必须使用双引号，而不是单引号。</translation>
    </message>
    <message>
        <source>Curly quotes are not valid; use straight double quotes.</source>
        <translation>弯引号无效；请使用直双引号。</translation>
    </message>
    <message>
        <source>Object keys must be double-quoted strings.</source>
        <translation>对象的键必须是双引号括起的字符串。</translation>
    </message>
    <message>
        <source>Comments are not allowed in JSON.</source>
        <translation>JSON 中不允许注释。</translation>
    </message>
    <message>
        <source>Missing &apos;:&apos; after object key.</source>
        <translation>对象键后缺少“:”。</translation>
    </message>
    <message>
        <source>Unterminated string; missing closing double quote.</source>
        <translation>字符串未结束；缺少结尾的双引号。</translation>
    </message>
    <message>
        <source>Strings cannot contain line breaks; add the closing quote or write \n.</source>
        <translation>字符串不能包含换行；请补上结尾引号或写成 \n。</translation>
    </message>
    <message>
        <source>Invalid Unicode escape; expected four hex digits after \u.</source>
        <translation>无效的 Unicode 转义；\u 后应为四位十六进制数字。</translation>
    </message>
    <message>
        <source>Numbers cannot have leading zeros.</source>
        <translation>数字不能有前导零。</translation>
    </message>
    <message>
        <source>Numbers cannot start with &apos;+&apos;.</source>
        <translation>数字不能以“+”开头。</translation>
    </message>
    <message>
        <source>Numbers need a digit before the decimal point.</source>
        <translation>小数点前需要有数字。</translation>
    </message>
    <message>
        <source>Expected a digit after &apos;-&apos;.</source>
        <translation>“-”后应为数字。</translation>
    </message>
    <message>
        <source>Expected a digit after the decimal point.</source>
        <translation>小数点后应为数字。</translation>
    </message>
    <message>
        <source>Expected a digit in the exponent.</source>
        <translation>指数中应为数字。</translation>
    </message>
    <message>
        <source>Unexpected data after the root value.</source>
        <translation>根值之后有多余的数据。</translation>
    </message>
    <message>
        <source>Missing comma between object members.</source>
        <translation>对象成员之间缺少逗号。</translation>
    </message>
    <message>
        <source>Missing comma between array elements.</source>
        <translation>数组元素之间缺少逗号。</translation>
    </message>
    <message>
        <source>The file is larger than 32 MB.</source>
        <translation>文件大于 32 MB。</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text.</source>
        <translation>文件不是 UTF-8 文本。</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>The clipboard does not contain text.</source>
        <translation>剪贴板中没有文本。</translation>
    </message>
    <message>
        <source>There is no valid JSON to copy.</source>
        <translation>没有可复制的有效 JSON。</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>无法保存文件。</translation>
    </message>
    <message>
        <source>There is no valid JSON to save.</source>
        <translation>没有可保存的有效 JSON。</translation>
    </message>
    <message>
        <source>Format, validate and explore JSON.</source>
        <translation>格式化、验证和浏览 JSON。</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Paste or type JSON, or drop a .json file here.</source>
        <translation>粘贴或输入 JSON，或将 .json 文件拖放到此处。</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON 文件 (*.json)</translation>
    </message>
    <message>
        <source>Plain text (*.txt *.text)</source>
        <translation>纯文本 (*.txt *.text)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Formatted JSON appears here.</source>
        <translation>格式化后的 JSON 会显示在这里。</translation>
    </message>
    <message>
        <source>Tree and text views update as you type.</source>
        <translation>树状视图和文本视图会随输入更新。</translation>
    </message>
    <message>
        <source>Fix the error to see the result.</source>
        <translation>修正错误后即可查看结果。</translation>
    </message>
    <message>
        <source>Go to Error</source>
        <translation>转到错误</translation>
    </message>
    <message>
        <source>Validating…</source>
        <translation>正在验证…</translation>
    </message>
    <message>
        <source>Paste, type, or open JSON to validate it.</source>
        <translation>粘贴、输入或打开 JSON 以进行验证。</translation>
    </message>
    <message>
        <source>Valid JSON</source>
        <translation>有效的 JSON</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>打开…</translation>
    </message>
    <message>
        <source>Tree</source>
        <translation>树状</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Copy Formatted JSON</source>
        <translation>复制格式化后的 JSON</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>另存为…</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>全部展开</translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation>全部折叠</translation>
    </message>
    <message>
        <source>Indent</source>
        <translation>缩进</translation>
    </message>
    <message>
        <source>2 Spaces</source>
        <translation>2 个空格</translation>
    </message>
    <message>
        <source>4 Spaces</source>
        <translation>4 个空格</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>制表符</translation>
    </message>
    <message>
        <source>Minify</source>
        <translation>压缩</translation>
    </message>
    <message>
        <source>Sort Keys</source>
        <translation>按键排序</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>对象</translation>
    </message>
    <message>
        <source>Array</source>
        <translation>数组</translation>
    </message>
    <message>
        <source>String</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>布尔值</translation>
    </message>
    <message>
        <source>Null</source>
        <translation>空值</translation>
    </message>
    <message>
        <source>Line %@, column %@ (offset %@)</source>
        <translation>第 %@ 行，第 %@ 列（偏移 %@）</translation>
    </message>
    <message>
        <source>Nodes: %@</source>
        <translation>节点：%@</translation>
    </message>
    <message>
        <source>Depth: %@</source>
        <translation>深度：%@</translation>
    </message>
    <message>
        <source>Showing %@ of %@ nodes</source>
        <translation>显示 %@ 个节点（共 %@ 个）</translation>
    </message>
    <message>
        <source>JSON input</source>
        <translation>JSON 输入</translation>
    </message>
    <message>
        <source>Copy Value</source>
        <translation>复制值</translation>
    </message>
    <message>
        <source>Copy Key</source>
        <translation>复制键</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>复制路径</translation>
    </message>
    <message>
        <source>Sync status unavailable · Update the remote app</source>
        <translation>同步状态不可用 · 请更新远程电脑上的应用</translation>
    </message>
    <message>
        <source>Branch not on origin · Publish to share it</source>
        <translation>分支不在 origin 上 · 发布后即可共享</translation>
    </message>
    <message>
        <source>Branches have diverged</source>
        <translation>分支已分叉</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>已是最新</translation>
    </message>
    <message>
        <source>Changes to sync</source>
        <translation>有待同步的更改</translation>
    </message>
    <message>
        <source>No upstream · Push to set tracking</source>
        <translation>没有上游分支 · 推送以设置跟踪</translation>
    </message>
    <message>
        <source>No origin remote</source>
        <translation>没有 origin 远程仓库</translation>
    </message>
    <message>
        <source>Upstream unavailable · Fetch to refresh</source>
        <translation>上游分支不可用 · 抓取以刷新</translation>
    </message>
    <message>
        <source>Detached HEAD · Select a local branch to sync</source>
        <translation>分离的 HEAD · 请选择一个本地分支进行同步</translation>
    </message>
    <message>
        <source>Create the first commit to sync</source>
        <translation>创建第一个提交后即可同步</translation>
    </message>
    <message>
        <source>Sync status unavailable</source>
        <translation>同步状态不可用</translation>
    </message>
    <message>
        <source>%lld to push · %lld to pull</source>
        <translation>%lld 个待推送 · %lld 个待拉取</translation>
    </message>
    <message>
        <source>Fetched %@</source>
        <translation>抓取于 %@</translation>
    </message>
    <message>
        <source>Fetch to update remote status</source>
        <translation>抓取以更新远程状态</translation>
    </message>
    <message>
        <source>Tracking %@ · %@</source>
        <translation>跟踪 %@ · %@</translation>
    </message>
    <message>
        <source>Paste multiple lines into Terminal?</source>
        <translation>要将多行内容粘贴到终端吗？</translation>
    </message>
    <message>
        <source>The pasted text may run commands immediately.</source>
        <translation>粘贴的文本可能会立即运行命令。</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新启动</translation>
    </message>
    <message>
        <source>Starting Terminal…</source>
        <translation>正在启动终端…</translation>
    </message>
    <message>
        <source>Projects and Folders</source>
        <translation>项目和文件夹</translation>
    </message>
    <message>
        <source>Add Project or Folder…</source>
        <translation>添加项目或文件夹…</translation>
    </message>
    <message>
        <source>Locate Folder…</source>
        <translation>查找文件夹…</translation>
    </message>
    <message>
        <source>Remove Project</source>
        <translation>移除项目</translation>
    </message>
    <message>
        <source>New Terminal Tab</source>
        <translation>新建终端标签页</translation>
    </message>
    <message>
        <source>Split Right</source>
        <translation>向右拆分</translation>
    </message>
    <message>
        <source>Leave Terminal</source>
        <translation>离开终端</translation>
    </message>
    <message>
        <source>Split Down</source>
        <translation>向下拆分</translation>
    </message>
    <message>
        <source>Rename Tab</source>
        <translation>重命名标签页</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>关闭标签页</translation>
    </message>
    <message>
        <source>Folder Unavailable</source>
        <translation>文件夹不可用</translation>
    </message>
    <message>
        <source>No Terminal Tabs</source>
        <translation>没有终端标签页</translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation>个人文件夹</translation>
    </message>
    <message>
        <source>Shell </source>
        <translation>终端 </translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation>选择文件夹…</translation>
    </message>
    <message>
        <source>Remove this terminal project?</source>
        <translation>要移除此终端项目吗？</translation>
    </message>
    <message>
        <source>This will close the terminal sessions for </source>
        <translation>这将关闭以下项目的终端会话：</translation>
    </message>
    <message>
        <source>Tab Name</source>
        <translation>标签页名称</translation>
    </message>
    <message>
        <source>The terminal directory is unavailable.</source>
        <translation>终端目录不可用。</translation>
    </message>
    <message>
        <source>New Terminal in Home Folder</source>
        <translation>在个人文件夹中新建终端</translation>
    </message>
    <message>
        <source>Open in Terminal</source>
        <translation>在终端中打开</translation>
    </message>
    <message>
        <source>Show or Hide Command History</source>
        <translation>显示或隐藏命令历史</translation>
    </message>
    <message>
        <source>Command History</source>
        <translation>命令历史</translation>
    </message>
    <message>
        <source>Command History Options</source>
        <translation>命令历史选项</translation>
    </message>
    <message>
        <source>Search History</source>
        <translation>搜索历史</translation>
    </message>
    <message>
        <source>Insert at Cursor</source>
        <translation>在光标处插入</translation>
    </message>
    <message>
        <source>Remove from History</source>
        <translation>从历史中移除</translation>
    </message>
    <message>
        <source>Command history stays in this Mac’s Application Support folder. It isn’t synced or backed up.</source>
        <translation>命令历史保存在这台电脑的数据文件夹中，不会同步或备份。</translation>
    </message>
    <message>
        <source>Command history and suggestions work with zsh. This terminal uses %@.</source>
        <translation>命令历史和建议适用于 zsh。此终端使用 %@。</translation>
    </message>
    <message>
        <source>Commands you run in the terminal appear here. Click one to insert it at the cursor.</source>
        <translation>你在终端中运行的命令会显示在这里。点按一条命令即可在光标处插入。</translation>
    </message>
    <message>
        <source>Saving new commands is off.</source>
        <translation>已关闭保存新命令。</translation>
    </message>
    <message>
        <source>No matching commands.</source>
        <translation>没有匹配的命令。</translation>
    </message>
    <message>
        <source>· %lld times</source>
        <translation>· %lld 次</translation>
    </message>
    <message>
        <source>Insert at the cursor</source>
        <translation>在光标处插入</translation>
    </message>
    <message>
        <source>Save New Commands</source>
        <translation>保存新命令</translation>
    </message>
    <message>
        <source>Clear History…</source>
        <translation>清除历史…</translation>
    </message>
    <message>
        <source>Clear command history?</source>
        <translation>要清除命令历史吗？</translation>
    </message>
    <message>
        <source>This removes every saved command. It can’t be undone.</source>
        <translation>这将移除所有已保存的命令，且无法撤销。</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>清除历史</translation>
    </message>
    <message>
        <source>Hide Command History</source>
        <translation>隐藏命令历史</translation>
    </message>
    <message>
        <source>Show Command History</source>
        <translation>显示命令历史</translation>
    </message>
    <message>
        <source>Remote control off</source>
        <translation>远程控制已关闭</translation>
    </message>
    <message>
        <source>Setup required</source>
        <translation>需要设置</translation>
    </message>
    <message>
        <source>Ready to connect</source>
        <translation>可以连接</translation>
    </message>
    <message>
        <source>Allow your other devices to connect to this computer.</source>
        <translation>允许你的其他设备连接到这台电脑。</translation>
    </message>
    <message>
        <source>Allow remote control</source>
        <translation>允许远程控制</translation>
    </message>
    <message>
        <source>LAN address</source>
        <translation>局域网地址</translation>
    </message>
    <message>
        <source>For manual connections.</source>
        <translation>用于手动连接。</translation>
    </message>
    <message>
        <source>Change code</source>
        <translation>更换代码</translation>
    </message>
    <message>
        <source>End remote control</source>
        <translation>结束远程控制</translation>
    </message>
    <message>
        <source>Privacy Screen</source>
        <translation>隐私屏幕</translation>
    </message>
    <message>
        <source>Lock now</source>
        <translation>立即锁定</translation>
    </message>
    <message>
        <source>Cover this computer’s displays when a controller connects, or lock now while keeping apps running. Use this computer’s login password to uncover them.</source>
        <translation>在控制设备连接时遮盖这台电脑的显示器，或立即锁定并让应用继续运行。使用这台电脑的登录密码解除遮盖。</translation>
    </message>
    <message>
        <source>Git from connected devices</source>
        <translation>来自已连接设备的 Git</translation>
    </message>
    <message>
        <source>Lets a connected device add and clone repositories on this computer. You confirm each one.</source>
        <translation>允许已连接的设备在这台电脑上添加和克隆仓库。每一次都需要你确认。</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>权限</translation>
    </message>
    <message>
        <source>Share your screen and app windows.</source>
        <translation>共享你的屏幕和应用窗口。</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>辅助功能</translation>
    </message>
    <message>
        <source>Allow clicks, typing, and window control.</source>
        <translation>允许点按、输入和窗口控制。</translation>
    </message>
    <message>
        <source>No local address available</source>
        <translation>没有可用的本地地址</translation>
    </message>
    <message>
        <source>Authorization code</source>
        <translation>授权代码</translation>
    </message>
    <message>
        <source>Enter on your other device.</source>
        <translation>在你的其他设备上输入。</translation>
    </message>
    <message>
        <source>Permissions required</source>
        <translation>需要权限</translation>
    </message>
    <message>
        <source>Grant permissions below.</source>
        <translation>请在下方授予权限。</translation>
    </message>
    <message>
        <source>Remote control is off</source>
        <translation>远程控制已关闭</translation>
    </message>
    <message>
        <source>Turn on remote control to see the code.</source>
        <translation>打开远程控制以查看代码。</translation>
    </message>
    <message>
        <source>Privacy Screen is on</source>
        <translation>隐私屏幕已开启</translation>
    </message>
    <message>
        <source>Granted</source>
        <translation>已授权</translation>
    </message>
    <message>
        <source>No display available</source>
        <translation>没有可用的显示器</translation>
    </message>
    <message>
        <source>Title must be %lld characters or fewer.</source>
        <translation>标题不能超过 %lld 个字符。</translation>
    </message>
    <message>
        <source>Notes must be %lld characters or fewer.</source>
        <translation>备注不能超过 %lld 个字符。</translation>
    </message>
    <message>
        <source>Name must be %lld characters or fewer.</source>
        <translation>名称不能超过 %lld 个字符。</translation>
    </message>
    <message>
        <source>Sign in to manage your tasks.</source>
        <translation>登录后即可管理任务。</translation>
    </message>
    <message>
        <source>Enter a task title.</source>
        <translation>请输入任务标题。</translation>
    </message>
    <message>
        <source>Enter a name.</source>
        <translation>请输入名称。</translation>
    </message>
    <message>
        <source>A %@ with this name already exists.</source>
        <translation>已存在同名的 %@。</translation>
    </message>
    <message>
        <source>Could not save tasks on this device. Check available storage and try again.</source>
        <translation>无法在此设备上保存任务。请检查可用存储空间后重试。</translation>
    </message>
    <message>
        <source>Could not read saved tasks. Your local file has been preserved.</source>
        <translation>无法读取已保存的任务。你的本地文件已保留。</translation>
    </message>
    <message>
        <source>Could not upload. Your changes are saved on this device. </source>
        <translation>无法上传。你的更改已保存在此设备上。</translation>
    </message>
    <message>
        <source>Could not refresh. Existing tasks have been kept. </source>
        <translation>无法刷新。现有任务已保留。</translation>
    </message>
    <message>
        <source>Could not upload this change.</source>
        <translation>无法上传此更改。</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Rendering preview…</source>
        <translation>正在渲染预览…</translation>
    </message>
    <message>
        <source>Edit Markdown</source>
        <translation>编辑 Markdown</translation>
    </message>
    <message>
        <source>Preview Markdown</source>
        <translation>预览 Markdown</translation>
    </message>
    <message>
        <source>Could not load Markdown preview.</source>
        <translation>无法载入 Markdown 预览。</translation>
    </message>
    <message>
        <source>Markdown preview stopped. Switch to Edit and reopen Preview.</source>
        <translation>Markdown 预览已停止。请切换到编辑，然后重新打开预览。</translation>
    </message>
    <message>
        <source>Could not render Markdown: </source>
        <translation>无法渲染 Markdown：</translation>
    </message>
    <message>
        <source>New Terminal</source>
        <translation>新建终端</translation>
    </message>
    <message>
        <source>Search repositories</source>
        <translation>搜索仓库</translation>
    </message>
    <message>
        <source>Couldn’t load Git repositories.</source>
        <translation>无法载入 Git 仓库。</translation>
    </message>
    <message>
        <source>No local Git repositories added.</source>
        <translation>尚未添加本地 Git 仓库。</translation>
    </message>
    <message>
        <source>No matching repositories.</source>
        <translation>没有匹配的仓库。</translation>
    </message>
    <message>
        <source>Show Command Suggestions</source>
        <translation>显示命令建议</translation>
    </message>
    <message>
        <source>Command Suggestions</source>
        <translation>命令建议</translation>
    </message>
    <message>
        <source>↓ Select   ⏎ Insert   ⎋ Hide</source>
        <translation>↓ 选择   ⏎ 插入   ⎋ 隐藏</translation>
    </message>
    <message>
        <source>Ready to start local shell.</source>
        <translation>准备启动本地 Shell。</translation>
    </message>
    <message>
        <source>Starting %@…</source>
        <translation>正在启动 %@…</translation>
    </message>
    <message>
        <source>Local shell failed: %@</source>
        <translation>本地 Shell 启动失败：%@</translation>
    </message>
    <message>
        <source>Running %@.</source>
        <translation>正在运行 %@。</translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <translation>已断开连接。</translation>
    </message>
    <message>
        <source>Local shell exited with code %lld.</source>
        <translation>本地 Shell 已退出，代码 %lld。</translation>
    </message>
    <message>
        <source>Note changes could not be saved. Discard the unsaved edits and sign out?</source>
        <translation>无法保存笔记的更改。要放弃未保存的编辑并退出登录吗？</translation>
    </message>
    <message>
        <source>Brimvale Privacy Screen</source>
        <translation>Brimvale 隐私屏幕</translation>
    </message>
    <message>
        <source>Login password</source>
        <translation>登录密码</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>Enter the login password for this computer.</source>
        <translation>输入这台电脑的登录密码。</translation>
    </message>
    <message>
        <source>Click or press a key to unlock.</source>
        <translation>点按或按任意键以解锁。</translation>
    </message>
    <message>
        <source>Try again in a moment.</source>
        <translation>请稍后再试。</translation>
    </message>
    <message>
        <source>Could not verify the login password.</source>
        <translation>无法验证登录密码。</translation>
    </message>
    <message>
        <source>Remote content</source>
        <translation>远程内容</translation>
    </message>
    <message>
        <source>End the current control session before choosing other content.</source>
        <translation>请先结束当前控制会话，再选择其他内容。</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <source>App Windows</source>
        <translation>应用窗口</translation>
    </message>
    <message>
        <source>Capture mode</source>
        <translation>捕获模式</translation>
    </message>
    <message>
        <source>Choose apps</source>
        <translation>选择应用</translation>
    </message>
    <message>
        <source>Refresh windows</source>
        <translation>刷新窗口</translation>
    </message>
    <message>
        <source>Search apps or windows</source>
        <translation>搜索应用或窗口</translation>
    </message>
    <message>
        <source>Windows return to their original positions and sizes when control ends.</source>
        <translation>控制结束后，窗口会恢复到原来的位置和大小。</translation>
    </message>
    <message>
        <source>Choose a display</source>
        <translation>选择显示器</translation>
    </message>
    <message>
        <source>Refresh displays</source>
        <translation>刷新显示器</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示器</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Desktop size</source>
        <translation>桌面大小</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>%lld fps</source>
        <translation>%lld 帧/秒</translation>
    </message>
    <message>
        <source>Update Brimvale on the computer to choose 10, 15 or 20 fps and adjust quality.</source>
        <translation>请在这台电脑上更新 Brimvale，以选择 10、15 或 20 fps 并调整画质。</translation>
    </message>
    <message>
        <source>Quality and bandwidth</source>
        <translation>画质和带宽</translation>
    </message>
    <message>
        <source>Someone is unlocking Privacy Screen on the Mac. Remote control is paused.</source>
        <translation>有人正在解锁这台电脑的隐私屏幕。远程控制已暂停。</translation>
    </message>
    <message>
        <source>Secure Keyboard Entry is active on the Mac. Remote control will resume when it ends.</source>
        <translation>这台电脑正在使用安全键盘输入。结束后远程控制将恢复。</translation>
    </message>
    <message>
        <source>Privacy Screen could not start. Check Input Monitoring and Accessibility on the Mac.</source>
        <translation>隐私屏幕无法启动。请检查这台电脑上的输入监控和辅助功能权限。</translation>
    </message>
    <message>
        <source>The Mac is locked. Unlock it locally to resume the remote desktop.</source>
        <translation>这台电脑已锁定。请在本地解锁以恢复远程桌面。</translation>
    </message>
    <message>
        <source>Already open</source>
        <translation>已打开</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>已选择</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>未选择</translation>
    </message>
    <message>
        <source>No windows available. Enable Screen Recording on the computer, open an app and refresh.</source>
        <translation>没有可用的窗口。请在远程电脑上打开一个应用后刷新。</translation>
    </message>
    <message>
        <source>No matching apps or windows.</source>
        <translation>没有匹配的应用或窗口。</translation>
    </message>
    <message>
        <source>%lld selected · %lld available slots</source>
        <translation>已选择 %lld 个 · 可用位置 %lld 个</translation>
    </message>
    <message>
        <source>Custom · %lld × %lld</source>
        <translation>自定义 · %lld × %lld</translation>
    </message>
    <message>
        <source>Primary display</source>
        <translation>主显示器</translation>
    </message>
    <message>
        <source>Connected apps (%lld/%lld)</source>
        <translation>已连接的应用（%lld/%lld）</translation>
    </message>
    <message>
        <source>Connected screens</source>
        <translation>已连接的屏幕</translation>
    </message>
    <message>
        <source>All app screens stream together. Select a tab to switch. Removing an app restores its windows without quitting it.</source>
        <translation>所有应用画面同时传输。选择标签页即可切换。移除应用会恢复其窗口，但不会退出应用。</translation>
    </message>
    <message>
        <source>Apps stay connected when switching tabs. Only the active app streams. Removing an app restores its windows without quitting it.</source>
        <translation>切换标签页时应用保持连接，只传输当前应用的画面。移除应用会恢复其窗口，但不会退出应用。</translation>
    </message>
    <message>
        <source>Mirror the computer’s existing desktop.</source>
        <translation>镜像这台电脑现有的桌面。</translation>
    </message>
    <message>
        <source>Show each app’s windows and dialogs on a dedicated desktop.</source>
        <translation>在专用桌面上显示每个应用的窗口和对话框。</translation>
    </message>
    <message>
        <source>Add and open</source>
        <translation>添加并打开</translation>
    </message>
    <message>
        <source>Start control</source>
        <translation>开始控制</translation>
    </message>
    <message>
        <source>Enter a valid desktop width and height.</source>
        <translation>请输入有效的桌面宽度和高度。</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>End the current tabs before starting App Split or adding other windows.</source>
        <translation>请先结束当前标签页，再开始分屏应用或添加其他窗口。</translation>
    </message>
    <message>
        <source>Drag Brimvale into the system permissions list</source>
        <translation>将 Brimvale 程序文件拖到需要该程序的设置中</translation>
    </message>
    <message>
        <source>If already listed, turn on Brimvale. Reopen it if prompted.</source>
        <translation>这里没有需要拖入此图块才能授权的列表；可将它拖到需要该程序的设置中，例如自动启动。</translation>
    </message>
    <message>
        <source>Staged %lld</source>
        <translation>已暂存 %lld</translation>
    </message>
    <message>
        <source>Unstaged %lld</source>
        <translation>未暂存 %lld</translation>
    </message>
    <message>
        <source>Unstage all</source>
        <translation>全部取消暂存</translation>
    </message>
    <message>
        <source>Stage all</source>
        <translation>全部暂存</translation>
    </message>
    <message>
        <source>Discard all</source>
        <translation>全部放弃</translation>
    </message>
    <message>
        <source>Discard all unstaged changes</source>
        <translation>放弃所有未暂存的更改</translation>
    </message>
    <message>
        <source>Discard requires a remote computer with an updated Brimvale app</source>
        <translation>放弃更改需要远程电脑上的 Brimvale 为新版本</translation>
    </message>
    <message>
        <source>No files</source>
        <translation>没有文件</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Unstage</source>
        <translation>取消暂存</translation>
    </message>
    <message>
        <source>Stage</source>
        <translation>暂存</translation>
    </message>
    <message>
        <source>Branches</source>
        <translation>分支</translation>
    </message>
    <message>
        <source>Remote computer</source>
        <translation>远程电脑</translation>
    </message>
    <message>
        <source>Target: %@ · %@</source>
        <translation>目标：%@ · %@</translation>
    </message>
    <message>
        <source>Calculating…</source>
        <translation>正在计算…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Project total</source>
        <translation>项目总计</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>添加文件夹</translation>
    </message>
    <message>
        <source>Clone repository</source>
        <translation>克隆仓库</translation>
    </message>
    <message>
        <source>Project total · Manage worktrees and branches</source>
        <translation>项目总计 · 管理工作树和分支</translation>
    </message>
    <message>
        <source>Fetch origin</source>
        <translation>获取 origin</translation>
    </message>
    <message>
        <source>New branch</source>
        <translation>新建分支</translation>
    </message>
    <message>
        <source>Remove repository</source>
        <translation>移除仓库</translation>
    </message>
    <message>
        <source>Remove this repository from the list. All files are kept.</source>
        <translation>从列表中移除此仓库。所有文件都会保留。</translation>
    </message>
    <message>
        <source>Refresh repository</source>
        <translation>刷新仓库</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Running Git operation…</source>
        <translation>正在运行 Git 操作…</translation>
    </message>
    <message>
        <source>Add a Git repository</source>
        <translation>添加 Git 仓库</translation>
    </message>
    <message>
        <source>Commit message</source>
        <translation>提交信息</translation>
    </message>
    <message>
        <source>Describe your changes…</source>
        <translation>描述你的更改…</translation>
    </message>
    <message>
        <source>Open in Files</source>
        <translation>在“文件”中打开</translation>
    </message>
    <message>
        <source>File editor unavailable</source>
        <translation>文件编辑器不可用</translation>
    </message>
    <message>
        <source>Local repositories</source>
        <translation>本地仓库</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Connect to a computer to view its repositories</source>
        <translation>连接到一台电脑以查看其仓库</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to manage Git</source>
        <translation>请更新远程电脑上的 Brimvale 以管理 Git</translation>
    </message>
    <message>
        <source>Choose repository</source>
        <translation>选择仓库</translation>
    </message>
    <message>
        <source>Add a folder or clone a repository</source>
        <translation>添加文件夹或克隆仓库</translation>
    </message>
    <message>
        <source>Clone a Git repository on the selected computer</source>
        <translation>在所选电脑上克隆 Git 仓库</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to clone repositories</source>
        <translation>请更新远程电脑上的 Brimvale 以克隆仓库</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>拉取</translation>
    </message>
    <message>
        <source>Branches have diverged. Resolve the histories in your Git tool before a fast-forward pull.</source>
        <translation>分支已分叉。请先在你的 Git 工具中解决历史差异，再进行快进拉取。</translation>
    </message>
    <message>
        <source>Pull from the tracked branch</source>
        <translation>从跟踪的分支拉取</translation>
    </message>
    <message>
        <source>Publish branch</source>
        <translation>发布分支</translation>
    </message>
    <message>
        <source>Push</source>
        <translation>推送</translation>
    </message>
    <message>
        <source>Changes %lld</source>
        <translation>更改 %lld</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to browse and edit repository files.</source>
        <translation>请更新远程电脑上的 Brimvale 以浏览和编辑仓库文件。</translation>
    </message>
    <message>
        <source>Change preview</source>
        <translation>更改预览</translation>
    </message>
    <message numerus="yes">
        <source>Commit · %lld files</source>
        <translation>
            <numerusform>提交 · %lld 个文件</numerusform>
        </translation>
    </message>
    <message>
        <source>Add repository</source>
        <translation>添加仓库</translation>
    </message>
    <message>
        <source>Choose an existing Git repository folder on this computer</source>
        <translation>选择这台电脑上现有的 Git 仓库文件夹</translation>
    </message>
    <message>
        <source>This deletes the worktree folder and its merged local branch. Commit or move any uncommitted or untracked files first. Branches on origin are kept.</source>
        <translation>这将删除工作树文件夹及其已合并的本地分支。请先提交或移走所有未提交或未跟踪的文件。origin 上的分支会保留。</translation>
    </message>
    <message>
        <source>Only merged local branches can be deleted. Branches on origin are kept.</source>
        <translation>只能删除已合并的本地分支。origin 上的分支会保留。</translation>
    </message>
    <message>
        <source>Delete worktree and branch?</source>
        <translation>要删除工作树和分支吗？</translation>
    </message>
    <message>
        <source>Delete local branch?</source>
        <translation>要删除本地分支吗？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Discard unstaged changes?</source>
        <translation>要放弃未暂存的更改吗？</translation>
    </message>
    <message>
        <source>Discard all unstaged changes?</source>
        <translation>要放弃所有未暂存的更改吗？</translation>
    </message>
    <message>
        <source>Unstaged edits to this file will be discarded. If the file is untracked, it will be deleted. Staged changes are kept.</source>
        <translation>此文件未暂存的编辑将被放弃。如果文件未被跟踪，它将被删除。已暂存的更改会保留。</translation>
    </message>
    <message>
        <source>All unstaged edits in this repository will be discarded, and untracked files will be deleted. Staged changes are kept.</source>
        <translation>此仓库中所有未暂存的编辑将被放弃，未跟踪的文件将被删除。已暂存的更改会保留。</translation>
    </message>
    <message>
        <source>EARLIER COMMITS</source>
        <translation>更早的提交</translation>
    </message>
    <message>
        <source>TODAY · %@</source>
        <translation>今天 · %@</translation>
    </message>
    <message>
        <source>YESTERDAY · %@</source>
        <translation>昨天 · %@</translation>
    </message>
    <message>
        <source>HEAD</source>
        <translation>HEAD</translation>
    </message>
    <message>
        <source>Not pushed</source>
        <translation>未推送</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>待拉取</translation>
    </message>
    <message>
        <source>Commit history</source>
        <translation>提交历史</translation>
    </message>
    <message>
        <source>All branches</source>
        <translation>所有分支</translation>
    </message>
    <message>
        <source>Current branch</source>
        <translation>当前分支</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>图形</translation>
    </message>
    <message>
        <source>Graph unavailable on this peer. Update Brimvale to view merge relationships.</source>
        <translation>此设备不提供图形。请更新 Brimvale 以查看合并关系。</translation>
    </message>
    <message>
        <source>Loading history…</source>
        <translation>正在载入历史…</translation>
    </message>
    <message>
        <source>History unavailable</source>
        <translation>历史不可用</translation>
    </message>
    <message>
        <source>Refresh the repository to try again.</source>
        <translation>请刷新仓库后重试。</translation>
    </message>
    <message>
        <source>No commits yet</source>
        <translation>尚无提交</translation>
    </message>
    <message>
        <source>Commits will appear here after the first commit.</source>
        <translation>首次提交后，提交会显示在这里。</translation>
    </message>
    <message>
        <source>Topological order</source>
        <translation>拓扑顺序</translation>
    </message>
    <message>
        <source>Commit dates</source>
        <translation>提交日期</translation>
    </message>
    <message>
        <source>Latest %lld commits · %@</source>
        <translation>最近 %lld 个提交 · %@</translation>
    </message>
    <message>
        <source>Commit details</source>
        <translation>提交详情</translation>
    </message>
    <message>
        <source>Select a commit to view details</source>
        <translation>选择一个提交以查看详情</translation>
    </message>
    <message>
        <source>Merge commit</source>
        <translation>合并提交</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>Committed</source>
        <translation>提交时间</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>哈希</translation>
    </message>
    <message>
        <source>Parents (%lld)</source>
        <translation>父提交 (%lld)</translation>
    </message>
    <message>
        <source>Parents unavailable</source>
        <translation>父提交不可用</translation>
    </message>
    <message>
        <source>Outside displayed history</source>
        <translation>不在显示的历史中</translation>
    </message>
    <message>
        <source>Root commit</source>
        <translation>根提交</translation>
    </message>
    <message>
        <source>Could not upload. Your changes are saved on this device.</source>
        <translation>无法上传。你的更改已保存在此设备上。</translation>
    </message>
    <message>
        <source>Could not refresh. Existing tasks have been kept.</source>
        <translation>无法刷新。现有任务已保留。</translation>
    </message>
    <message>
        <source>Use 120 characters or fewer.</source>
        <translation>请使用不超过 120 个字符。</translation>
    </message>
    <message>
        <source>A project with this name already exists.</source>
        <translation>已存在同名项目。</translation>
    </message>
    <message>
        <source>A status with this name already exists.</source>
        <translation>已存在同名状态。</translation>
    </message>
    <message>
        <source>Use 500 characters or fewer.</source>
        <translation>请使用不超过 500 个字符。</translation>
    </message>
    <message>
        <source>Enter a task title. The previous title is kept.</source>
        <translation>请输入任务标题。已保留之前的标题。</translation>
    </message>
    <message>
        <source>Set another quick completion status before changing this status.</source>
        <translation>请先设置另一个快速完成状态，再更改此状态。</translation>
    </message>
    <message>
        <source>Set another default for new tasks before changing this status.</source>
        <translation>请先为新任务设置另一个默认状态，再更改此状态。</translation>
    </message>
    <message>
        <source>Start with a title. Add a project later.</source>
        <translation>先写一个标题，稍后再添加项目。</translation>
    </message>
    <message>
        <source>No tasks yet</source>
        <translation>还没有任务</translation>
    </message>
    <message>
        <source>No tasks in %@</source>
        <translation>%@ 中没有任务</translation>
    </message>
    <message>
        <source>Options for %@</source>
        <translation>%@ 的选项</translation>
    </message>
    <message>
        <source>Add task</source>
        <translation>添加任务</translation>
    </message>
    <message>
        <source>Manage statuses…</source>
        <translation>管理状态…</translation>
    </message>
    <message>
        <source>Add task in %@</source>
        <translation>在 %@ 中添加任务</translation>
    </message>
    <message>
        <source>Open task: %@</source>
        <translation>打开任务：%@</translation>
    </message>
    <message>
        <source>Task actions for %@</source>
        <translation>%@ 的任务操作</translation>
    </message>
    <message>
        <source>This changes the completion display of %lld %@ using %@.</source>
        <translation>这会更改 %lld %@（使用“%@”）的完成显示。</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已删除</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>无项目</translation>
    </message>
    <message>
        <source>Choose which changes to keep</source>
        <translation>选择要保留的更改</translation>
    </message>
    <message>
        <source>This item was deleted on another device</source>
        <translation>此项目已在另一台设备上删除</translation>
    </message>
    <message>
        <source>On this device: %@</source>
        <translation>此设备上：%@</translation>
    </message>
    <message>
        <source>Cloud: %@</source>
        <translation>云端：%@</translation>
    </message>
    <message>
        <source>Local: %@</source>
        <translation>本地：%@</translation>
    </message>
    <message>
        <source>Local notes: %@</source>
        <translation>本地备注：%@</translation>
    </message>
    <message>
        <source>Cloud notes: %@</source>
        <translation>云端备注：%@</translation>
    </message>
    <message>
        <source>Use cloud</source>
        <translation>使用云端版本</translation>
    </message>
    <message>
        <source>Keep local</source>
        <translation>保留本地版本</translation>
    </message>
    <message>
        <source>Save as new task</source>
        <translation>另存为新任务</translation>
    </message>
    <message>
        <source>Task title</source>
        <translation>任务标题</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>Notes (optional)</source>
        <translation>备注（可选）</translation>
    </message>
    <message>
        <source>Only a title is required.</source>
        <translation>只需填写标题。</translation>
    </message>
    <message>
        <source>Create task</source>
        <translation>创建任务</translation>
    </message>
    <message>
        <source>Move tasks to</source>
        <translation>将任务移至</translation>
    </message>
    <message>
        <source>Back to statuses</source>
        <translation>返回状态</translation>
    </message>
    <message>
        <source>Move &amp; delete</source>
        <translation>移动并删除</translation>
    </message>
    <message>
        <source>Delete task</source>
        <translation>删除任务</translation>
    </message>
    <message>
        <source>Delete project</source>
        <translation>删除项目</translation>
    </message>
    <message>
        <source>%@ is your only completed status. Mark another status as completed before changing or removing it.</source>
        <translation>%@ 是你唯一的已完成状态。请先将另一个状态标记为已完成，再更改或移除它。</translation>
    </message>
    <message>
        <source>default for new tasks</source>
        <translation>新任务的默认状态</translation>
    </message>
    <message>
        <source>quick completion status</source>
        <translation>快速完成状态</translation>
    </message>
    <message>
        <source>Choose another %@ before removing %@.</source>
        <translation>请先选择另一个%@，再移除 %@。</translation>
    </message>
    <message>
        <source>This task will be removed from your account and all devices after synchronization.</source>
        <translation>同步后，此任务将从你的账户和所有设备中移除。</translation>
    </message>
    <message>
        <source>task will</source>
        <translation>个任务将</translation>
    </message>
    <message>
        <source>tasks will</source>
        <translation>个任务将</translation>
    </message>
    <message>
        <source>%lld %@ move to No project. The %@ be kept.</source>
        <translation>%lld %@移至“无项目”。这些任务%@被保留。</translation>
    </message>
    <message>
        <source>Choose a status for the %lld %@ using %@.</source>
        <translation>为使用 %3$@ 的 %1$lld %2$@选择一个状态。</translation>
    </message>
    <message>
        <source>task</source>
        <translation>个任务</translation>
    </message>
    <message>
        <source>tasks</source>
        <translation>个任务</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>TASK DETAILS</source>
        <translation>任务详情</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>已保存</translation>
    </message>
    <message>
        <source>Task options</source>
        <translation>任务选项</translation>
    </message>
    <message>
        <source>Delete task…</source>
        <translation>删除任务…</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>标记为完成</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Add a task…</source>
        <translation>添加任务…</translation>
    </message>
    <message>
        <source>Add a task and press Return</source>
        <translation>添加任务并按回车键</translation>
    </message>
    <message>
        <source>Drag to reorder</source>
        <translation>拖移以重新排序</translation>
    </message>
    <message>
        <source>Task statuses</source>
        <translation>任务状态</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <source>This workflow applies to all your projects.</source>
        <translation>此工作流程适用于你的所有项目。</translation>
    </message>
    <message>
        <source>Find projects…</source>
        <translation>查找项目…</translation>
    </message>
    <message>
        <source>Add status</source>
        <translation>添加状态</translation>
    </message>
    <message>
        <source>Drag to reorder. Changes also update your board.</source>
        <translation>拖移以重新排序。更改也会更新你的看板。</translation>
    </message>
    <message>
        <source>Unassigned tasks appear under No project.</source>
        <translation>未分配的任务显示在“无项目”下。</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>保存更改</translation>
    </message>
    <message>
        <source>No projects yet</source>
        <translation>还没有项目</translation>
    </message>
    <message>
        <source>No matching projects</source>
        <translation>没有匹配的项目</translation>
    </message>
    <message>
        <source>Default for new tasks</source>
        <translation>新任务的默认状态</translation>
    </message>
    <message>
        <source>Quick completion</source>
        <translation>快速完成</translation>
    </message>
    <message>
        <source>Edit %@</source>
        <translation>编辑 %@</translation>
    </message>
    <message>
        <source>Edit status…</source>
        <translation>编辑状态…</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Delete status…</source>
        <translation>删除状态…</translation>
    </message>
    <message>
        <source>%lld task</source>
        <translation>%lld 个任务</translation>
    </message>
    <message>
        <source>%lld tasks</source>
        <translation>%lld 个任务</translation>
    </message>
    <message>
        <source>Delete project…</source>
        <translation>删除项目…</translation>
    </message>
    <message>
        <source>Project name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <source>Projects help organize your tasks.</source>
        <translation>项目可以帮助你整理任务。</translation>
    </message>
    <message>
        <source>Create project</source>
        <translation>创建项目</translation>
    </message>
    <message>
        <source>All projects</source>
        <translation>所有项目</translation>
    </message>
    <message>
        <source>Filter project: %@</source>
        <translation>筛选项目：%@</translation>
    </message>
    <message>
        <source>Project: %@</source>
        <translation>项目：%@</translation>
    </message>
    <message>
        <source>Search projects…</source>
        <translation>搜索项目…</translation>
    </message>
    <message>
        <source>Manage projects…</source>
        <translation>管理项目…</translation>
    </message>
    <message>
        <source>%@ status color</source>
        <translation>%@ 状态颜色</translation>
    </message>
    <message>
        <source>Counts as completed</source>
        <translation>计为已完成</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Status name</source>
        <translation>状态名称</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Tasks in a completed status are checked off.</source>
        <translation>处于已完成状态的任务会被勾选。</translation>
    </message>
    <message>
        <source>Checking off a task moves it to the quick completion status.</source>
        <translation>勾选任务会将其移至快速完成状态。</translation>
    </message>
    <message>
        <source>Choose status</source>
        <translation>选择状态</translation>
    </message>
    <message>
        <source>Status: %@</source>
        <translation>状态：%@</translation>
    </message>
    <message>
        <source>Choosing a completed status completes this task.</source>
        <translation>选择已完成状态会完成此任务。</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>No priority</source>
        <translation>无优先级</translation>
    </message>
    <message>
        <source>Priority: %@</source>
        <translation>优先级：%@</translation>
    </message>
    <message>
        <source>Open task</source>
        <translation>打开任务</translation>
    </message>
    <message>
        <source>Move task</source>
        <translation>移动任务</translation>
    </message>
    <message>
        <source>Sign in to use Tasks</source>
        <translation>登录以使用任务</translation>
    </message>
    <message>
        <source>Use your Brimvale account. No computer connection is required.</source>
        <translation>使用你的 Brimvale 账户。无需连接电脑。</translation>
    </message>
    <message>
        <source>Loading tasks…</source>
        <translation>正在载入任务…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Refresh tasks</source>
        <translation>刷新任务</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>新建任务</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>看板</translation>
    </message>
    <message>
        <source>Search tasks…</source>
        <translation>搜索任务…</translation>
    </message>
    <message>
        <source>Projects…</source>
        <translation>项目…</translation>
    </message>
    <message>
        <source>Task statuses…</source>
        <translation>任务状态…</translation>
    </message>
    <message>
        <source>No matching tasks</source>
        <translation>没有匹配的任务</translation>
    </message>
    <message>
        <source>Try another search or clear your filters.</source>
        <translation>请尝试其他搜索或清除筛选条件。</translation>
    </message>
    <message>
        <source>Create your first task</source>
        <translation>创建你的第一个任务</translation>
    </message>
    <message>
        <source>Drag tasks to change status</source>
        <translation>拖移任务以更改状态</translation>
    </message>
    <message>
        <source>Task reopened</source>
        <translation>任务已重新打开</translation>
    </message>
    <message>
        <source>Task completed</source>
        <translation>任务已完成</translation>
    </message>
    <message>
        <source>Task moved</source>
        <translation>任务已移动</translation>
    </message>
    <message>
        <source>Refresh to load your tasks</source>
        <translation>刷新以载入你的任务</translation>
    </message>
    <message numerus="yes">
        <source>%lld tasks · %lld completed</source>
        <translation>
            <numerusform>%lld 个任务 · %lld 个已完成</numerusform>
        </translation>
    </message>
    <message>
        <source>Uploading…</source>
        <translation>正在上传…</translation>
    </message>
    <message>
        <source>%lld change waiting</source>
        <translation>%lld 项更改待上传</translation>
    </message>
    <message>
        <source>%lld changes waiting</source>
        <translation>%lld 项更改待上传</translation>
    </message>
    <message>
        <source>Local changes uploaded</source>
        <translation>本地更改已上传</translation>
    </message>
    <message>
        <source>Last refreshed %@</source>
        <translation>上次刷新：%@</translation>
    </message>
    <message>
        <source>Not refreshed yet</source>
        <translation>尚未刷新</translation>
    </message>
    <message>
        <source>Cloud updates available</source>
        <translation>云端有更新</translation>
    </message>
    <message>
        <source>Refresh to view</source>
        <translation>刷新以查看</translation>
    </message>
    <message>
        <source>%@. Your changes are kept here.</source>
        <translation>%@。你的更改保留在这里。</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>管理</translation>
    </message>
    <message>
        <source>No links found. Paste web addresses or magnet links, one per line.</source>
        <translation>未找到链接。请粘贴网址或磁力链接，每行一个。</translation>
    </message>
    <message>
        <source>%@ of %@</source>
        <translation>%@ / %@</translation>
    </message>
    <message>
        <source>%@/s</source>
        <translation>%@/秒</translation>
    </message>
    <message>
        <source>%lld hr</source>
        <translation>%lld 小时</translation>
    </message>
    <message>
        <source>%lld min</source>
        <translation>%lld 分钟</translation>
    </message>
    <message>
        <source>%lld sec</source>
        <translation>%lld 秒</translation>
    </message>
    <message>
        <source>Choose the files to download from this page.</source>
        <translation>请选择要从此网页下载的文件。</translation>
    </message>
    <message>
        <source>Choose a format to download.</source>
        <translation>请选择要下载的格式。</translation>
    </message>
    <message>
        <source>%@ left</source>
        <translation>剩余 %@</translation>
    </message>
    <message>
        <source>%d connections</source>
        <translation>%d 个连接</translation>
    </message>
    <message>
        <source>Peers: %d</source>
        <translation>对等方：%d</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>正在开始…</translation>
    </message>
    <message>
        <source>Seeding</source>
        <translation>做种中</translation>
    </message>
    <message>
        <source>Uploading %@/s</source>
        <translation>上传 %@/秒</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>下载进度</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>进行中</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Download files, videos, web page links and torrents.</source>
        <translation>下载文件、视频、网页链接和种子。</translation>
    </message>
    <message>
        <source>Paste links, one per line: files, video pages, web pages or magnet links</source>
        <translation>粘贴链接，每行一个：文件、视频页面、网页或磁力链接</translation>
    </message>
    <message>
        <source>Links to download</source>
        <translation>要下载的链接</translation>
    </message>
    <message>
        <source>Add Links</source>
        <translation>添加链接</translation>
    </message>
    <message>
        <source>Resume All</source>
        <translation>全部继续</translation>
    </message>
    <message>
        <source>Clear Completed</source>
        <translation>清除已完成</translation>
    </message>
    <message>
        <source>Downloads paused when Brimvale quit: %d</source>
        <translation>Brimvale 退出时暂停的下载：%d</translation>
    </message>
    <message>
        <source>Paste links above, or drop web links and .torrent files here.</source>
        <translation>在上方粘贴链接，或将网页链接和 .torrent 文件拖放到这里。</translation>
    </message>
    <message>
        <source>Nothing here</source>
        <translation>此处为空</translation>
    </message>
    <message>
        <source>The server responded with an error.</source>
        <translation>服务器返回了错误。</translation>
    </message>
    <message>
        <source>The connection failed.</source>
        <translation>连接失败。</translation>
    </message>
    <message>
        <source>A helper tool is not installed.</source>
        <translation>未安装所需的辅助工具。</translation>
    </message>
    <message>
        <source>The download helper reported an error.</source>
        <translation>下载辅助工具报告了错误。</translation>
    </message>
    <message>
        <source>The server sent an unexpected response.</source>
        <translation>服务器发送了意外的响应。</translation>
    </message>
    <message>
        <source>The download ended before the file was complete.</source>
        <translation>下载在文件完整之前结束了。</translation>
    </message>
    <message>
        <source>There is not enough free space in the destination folder.</source>
        <translation>目标文件夹的可用空间不足。</translation>
    </message>
    <message>
        <source>This link is not supported.</source>
        <translation>不支持此链接。</translation>
    </message>
    <message>
        <source>The web page is too large to scan.</source>
        <translation>网页太大，无法扫描。</translation>
    </message>
    <message>
        <source>No peers were found for this torrent. Try again later.</source>
        <translation>未找到此种子的对等方。请稍后再试。</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>排队中</translation>
    </message>
    <message>
        <source>Checking link…</source>
        <translation>正在检查链接…</translation>
    </message>
    <message>
        <source>Waiting for your choice</source>
        <translation>等待你的选择</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>下载中</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>复制命令</translation>
    </message>
    <message>
        <source>yt-dlp is needed to download from video sites.</source>
        <translation>需要 yt-dlp 才能从视频网站下载。</translation>
    </message>
    <message>
        <source>ffmpeg is needed to merge the best video and audio and to convert audio.</source>
        <translation>需要 ffmpeg 才能合并最佳视频和音频并转换音频。</translation>
    </message>
    <message>
        <source>aria2 is needed to download torrents and magnet links.</source>
        <translation>需要 aria2 才能下载种子和磁力链接。</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>重新检查</translation>
    </message>
    <message>
        <source>Audio &amp; microphone</source>
        <translation>音频与麦克风</translation>
    </message>
    <message>
        <source>System audio</source>
        <translation>系统音频</translation>
    </message>
    <message>
        <source>What this computer plays is heard on the controller while it streams.</source>
        <translation>串流期间，这台电脑播放的声音会在控制设备上听到。</translation>
    </message>
    <message>
        <source>Remote microphone</source>
        <translation>远程麦克风</translation>
    </message>
    <message>
        <source>Your controller’s microphone becomes an input of this computer while you speak. Nothing needs to be installed.</source>
        <translation>你说话时，控制设备的麦克风会成为这台电脑的输入设备。无需安装任何内容。</translation>
    </message>
    <message>
        <source>Up one level</source>
        <translation>上一级</translation>
    </message>
    <message>
        <source>Shared folders</source>
        <translation>共享文件夹</translation>
    </message>
    <message>
        <source>File actions</source>
        <translation>文件操作</translation>
    </message>
    <message>
        <source>Deselect all</source>
        <translation>取消全选</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Import from Files or Photos</source>
        <translation>导入文件</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>加载更多</translation>
    </message>
    <message>
        <source>File actions, %lld selected</source>
        <translation>文件操作，已选择 %lld 项</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>正在加载…</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>此文件夹为空</translation>
    </message>
    <message>
        <source>Transfer files here from the other device.</source>
        <translation>从另一台设备将文件传输到这里。</translation>
    </message>
    <message>
        <source>Open a folder to choose a destination</source>
        <translation>打开一个文件夹以选择目标位置</translation>
    </message>
    <message>
        <source>Destination: %@</source>
        <translation>目标位置：%@</translation>
    </message>
    <message>
        <source>Select files or folders</source>
        <translation>选择文件或文件夹</translation>
    </message>
    <message>
        <source>%lld selected · %@</source>
        <translation>已选择 %lld 项 · %@</translation>
    </message>
    <message>
        <source>%lld selected</source>
        <translation>已选择 %lld 项</translation>
    </message>
    <message>
        <source>Release to copy to
%@</source>
        <translation>松开即可复制到
%@</translation>
    </message>
    <message>
        <source>%@
%@

The selected files and folders, including folder contents, will be permanently deleted.</source>
        <translation>%@
%@

所选文件和文件夹（包括文件夹中的内容）将被永久删除。</translation>
    </message>
    <message>
        <source>Remote destination</source>
        <translation>远程目标位置</translation>
    </message>
    <message>
        <source>Local destination</source>
        <translation>本地目标位置</translation>
    </message>
    <message>
        <source>Use this folder</source>
        <translation>使用此文件夹</translation>
    </message>
    <message>
        <source>Collapse transfer queue</source>
        <translation>收起传输队列</translation>
    </message>
    <message>
        <source>Expand transfer queue</source>
        <translation>展开传输队列</translation>
    </message>
    <message>
        <source>Transfer history</source>
        <translation>传输历史</translation>
    </message>
    <message>
        <source>Transferring %lld</source>
        <translation>正在传输 %lld 项</translation>
    </message>
    <message>
        <source>Paused %lld</source>
        <translation>已暂停 %lld 项</translation>
    </message>
    <message>
        <source>Paused · %@</source>
        <translation>已暂停 · %@</translation>
    </message>
    <message>
        <source>No transfers yet · Transfers continue when this window is closed</source>
        <translation>尚无传输 · 关闭此窗口后传输仍会继续</translation>
    </message>
    <message>
        <source>Default destination</source>
        <translation>默认目标位置</translation>
    </message>
    <message>
        <source>%@ transfer %@</source>
        <translation>%@传输 %@</translation>
    </message>
    <message>
        <source>Cancel transfer %@</source>
        <translation>取消传输 %@</translation>
    </message>
    <message>
        <source>Delete selected files or folders</source>
        <translation>删除所选文件或文件夹</translation>
    </message>
    <message>
        <source>Close file transfer</source>
        <translation>关闭文件传输</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Browse device</source>
        <translation>浏览设备</translation>
    </message>
    <message>
        <source>Select and transfer, or drag to the other side · Files are copied; originals are kept</source>
        <translation>选择后传输，或拖到另一侧 · 文件会被复制，原件保留</translation>
    </message>
    <message>
        <source>Deleting…</source>
        <translation>正在删除…</translation>
    </message>
    <message>
        <source>Transfers %lld</source>
        <translation>传输 %lld</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to choose destinations and browse files in both directions.</source>
        <translation>请在另一台设备上更新 Brimvale，以选择目标位置并双向浏览文件。</translation>
    </message>
    <message>
        <source>Local files and transfer history are available offline.</source>
        <translation>离线时也可使用本地文件和传输历史。</translation>
    </message>
    <message>
        <source>Send to remote →</source>
        <translation>发送到远程 →</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>远程</translation>
    </message>
    <message>
        <source>← Receive here</source>
        <translation>← 接收到这里</translation>
    </message>
    <message>
        <source>This device · %@</source>
        <translation>此设备 · %@</translation>
    </message>
    <message>
        <source>Remote · %@</source>
        <translation>远程 · %@</translation>
    </message>
    <message>
        <source>Transfers</source>
        <translation>传输</translation>
    </message>
    <message>
        <source>Import into the current local folder</source>
        <translation>导入到当前本地文件夹</translation>
    </message>
    <message>
        <source>Import from Files</source>
        <translation>导入文件…</translation>
    </message>
    <message>
        <source>Import folder</source>
        <translation>导入文件夹…</translation>
    </message>
    <message>
        <source>Connect a remote computer</source>
        <translation>连接远程电脑</translation>
    </message>
    <message>
        <source>Connect to browse remote files and transfer files.</source>
        <translation>连接后即可浏览远程文件并传输文件。</translation>
    </message>
    <message>
        <source>Connect remote computer</source>
        <translation>连接远程电脑</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>%@ (%lld)</source>
        <translation>%@（%lld）</translation>
    </message>
    <message>
        <source>Save to this device</source>
        <translation>保存到此设备</translation>
    </message>
    <message>
        <source>Send to · %@</source>
        <translation>发送到 · %@</translation>
    </message>
    <message>
        <source>Choose destination folder</source>
        <translation>选择目标文件夹</translation>
    </message>
    <message>
        <source>Save to this device, %@</source>
        <translation>保存到此设备，%@</translation>
    </message>
    <message>
        <source>Send to %@, %@</source>
        <translation>发送到 %@，%@</translation>
    </message>
    <message>
        <source>%@ · %lld selected</source>
        <translation>%@ · 已选择 %lld 项</translation>
    </message>
    <message>
        <source>Share my folders with the connected device</source>
        <translation>与已连接的设备共享我的文件夹</translation>
    </message>
    <message>
        <source>It can then browse, fetch and write into Desktop, Documents, Downloads and Pictures, not only the Brimvale folder.</source>
        <translation>开启后，它可以浏览、获取并写入桌面、文稿、下载和图片文件夹，而不仅是 Brimvale 文件夹。</translation>
    </message>
    <message>
        <source>Allow the connected device to delete files</source>
        <translation>允许已连接的设备删除文件</translation>
    </message>
    <message>
        <source>Deleting files is turned off on %@. Turn on “Allow the connected device to delete files” there, then connect again.</source>
        <translation>%@ 已关闭删除文件。请在该设备上打开“允许已连接的设备删除文件”，然后重新连接。</translation>
    </message>
    <message>
        <source>It can then permanently delete files and folders in the folders it can reach here.</source>
        <translation>开启后，它可以永久删除它在这里可访问的文件夹中的文件和文件夹。</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>电脑</translation>
    </message>
    <message>
        <source>You are signed out, so this queue is not kept after you quit.</source>
        <translation>你尚未登录，因此退出后不会保留此队列。</translation>
    </message>
    <message>
        <source>Merging video and audio…</source>
        <translation>正在合并视频和音频…</translation>
    </message>
    <message>
        <source>Converting audio…</source>
        <translation>正在转换音频…</translation>
    </message>
    <message>
        <source>Finishing…</source>
        <translation>正在完成…</translation>
    </message>
    <message>
        <source>Converting video…</source>
        <translation>正在转换视频…</translation>
    </message>
    <message>
        <source>Fixing up the file…</source>
        <translation>正在修复文件…</translation>
    </message>
    <message>
        <source>Choose Files…</source>
        <translation>选择文件…</translation>
    </message>
    <message>
        <source>Choose Format…</source>
        <translation>选择格式…</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>拷贝链接</translation>
    </message>
    <message>
        <source>Download As</source>
        <translation>下载为</translation>
    </message>
    <message>
        <source>Download as File</source>
        <translation>作为文件下载</translation>
    </message>
    <message>
        <source>Download with Video Extractor</source>
        <translation>使用视频提取器下载</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>从列表中移除</translation>
    </message>
    <message>
        <source>Stop seeding when a torrent completes</source>
        <translation>种子完成后停止做种</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>下载设置</translation>
    </message>
    <message>
        <source>Simultaneous downloads</source>
        <translation>同时下载数</translation>
    </message>
    <message>
        <source>Connections per download</source>
        <translation>每个下载的连接数</translation>
    </message>
    <message>
        <source>Large files from servers that allow it are downloaded in this many parts at once.</source>
        <translation>来自支持分段的服务器的大文件会同时分成这么多段下载。</translation>
    </message>
    <message>
        <source>Helper tools</source>
        <translation>辅助工具</translation>
    </message>
    <message>
        <source>Best quality</source>
        <translation>最佳画质</translation>
    </message>
    <message>
        <source>Best up to 1080p</source>
        <translation>最高 1080p</translation>
    </message>
    <message>
        <source>MP4 (most compatible)</source>
        <translation>MP4（兼容性最好）</translation>
    </message>
    <message>
        <source>Audio only (M4A)</source>
        <translation>仅音频（M4A）</translation>
    </message>
    <message>
        <source>Audio only (MP3)</source>
        <translation>仅音频（MP3）</translation>
    </message>
    <message>
        <source>Up to %dp</source>
        <translation>最高 %dp</translation>
    </message>
    <message>
        <source>Playlist · %d videos</source>
        <translation>播放列表 · %d 个视频</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>This link belongs to a playlist.</source>
        <translation>此链接属于一个播放列表。</translation>
    </message>
    <message>
        <source>This video only</source>
        <translation>仅此视频</translation>
    </message>
    <message>
        <source>Entire playlist</source>
        <translation>整个播放列表</translation>
    </message>
    <message>
        <source>Also use for the other waiting videos (%d)</source>
        <translation>也用于其他等待中的视频（%d）</translation>
    </message>
    <message>
        <source>Video %d of %d</source>
        <translation>第 %d 个视频，共 %d 个</translation>
    </message>
    <message>
        <source>Download Video</source>
        <translation>下载视频</translation>
    </message>
    <message>
        <source>Computer already connected</source>
        <translation>电脑已被连接</translation>
    </message>
    <message>
        <source>Another device is connected to this computer. Disconnect it and connect from this device?</source>
        <translation>另一台设备已连接到这台电脑。要断开它并从这台设备连接吗？</translation>
    </message>
    <message>
        <source>Disconnect previous device and connect</source>
        <translation>断开之前的设备并连接</translation>
    </message>
    <message>
        <source>Connect to a computer</source>
        <translation>连接到电脑</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP 地址</translation>
    </message>
    <message>
        <source>Enter the computer IP address.</source>
        <translation>请输入电脑的 IP 地址。</translation>
    </message>
    <message>
        <source>Enter the 6-digit authorization code shown on the computer.</source>
        <translation>请输入电脑上显示的 6 位授权码。</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Open in New Window</source>
        <translation>在新窗口中打开</translation>
    </message>
    <message>
        <source>Microphone on</source>
        <translation>麦克风已开启</translation>
    </message>
    <message>
        <source>Microphone off</source>
        <translation>麦克风已关闭</translation>
    </message>
    <message>
        <source>The remote computer hears this microphone.</source>
        <translation>远程电脑正在接收这个麦克风的声音。</translation>
    </message>
    <message>
        <source>%@ Mbps · %@ fps</source>
        <translation>%@ Mbps · %@ 帧/秒</translation>
    </message>
    <message>
        <source>%@ ms</source>
        <translation>%@ 毫秒</translation>
    </message>
    <message>
        <source>High latency</source>
        <translation>延迟较高</translation>
    </message>
    <message>
        <source>Show the desktop to handle dialogs</source>
        <translation>显示桌面以处理对话框</translation>
    </message>
    <message>
        <source>Restore windows and stop control</source>
        <translation>恢复窗口并停止控制</translation>
    </message>
    <message>
        <source>Play computer audio</source>
        <translation>播放电脑音频</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>Allow microphone access</source>
        <translation>允许访问麦克风</translation>
    </message>
    <message>
        <source>The microphone is on.</source>
        <translation>麦克风已开启。</translation>
    </message>
    <message>
        <source>Remove </source>
        <translation>移除 </translation>
    </message>
    <message>
        <source>Restore and remove the windows without quitting the app</source>
        <translation>恢复并移除窗口，不退出应用</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Send local text</source>
        <translation>发送本机文本</translation>
    </message>
    <message>
        <source>Get remote text</source>
        <translation>获取远程文本</translation>
    </message>
    <message>
        <source>Send copied text automatically</source>
        <translation>自动发送复制的文本</translation>
    </message>
    <message>
        <source>Shares text only, without images or files.</source>
        <translation>仅共享文本，不含图片或文件。</translation>
    </message>
    <message>
        <source>Text sent to the other device’s clipboard.</source>
        <translation>文本已发送到另一台设备的剪贴板。</translation>
    </message>
    <message>
        <source>No text on this device’s clipboard.</source>
        <translation>本机剪贴板上没有文本。</translation>
    </message>
    <message>
        <source>Getting remote clipboard…</source>
        <translation>正在获取远程剪贴板…</translation>
    </message>
    <message>
        <source>Tap Send local text on the other device.</source>
        <translation>请在另一台设备上点按“发送本机文本”。</translation>
    </message>
    <message>
        <source>No text on the other device’s clipboard.</source>
        <translation>另一台设备的剪贴板上没有文本。</translation>
    </message>
    <message>
        <source>The remote clipboard exceeds 1 MB. Copy smaller sections.</source>
        <translation>远程剪贴板超过 1 MB。请复制较小的部分。</translation>
    </message>
    <message>
        <source>Copied to this device’s clipboard.</source>
        <translation>已复制到本机剪贴板。</translation>
    </message>
    <message>
        <source>Text from %@ – Copy?</source>
        <translation>来自 %@ 的文本 – 要复制吗？</translation>
    </message>
    <message>
        <source>Files from %@ – Copy?</source>
        <translation>来自 %@ 的文件 – 要复制吗？</translation>
    </message>
    <message>
        <source>Clipboard text cannot exceed 1 MB.</source>
        <translation>剪贴板文本不能超过 1 MB。</translation>
    </message>
    <message>
        <source>Clipboard transfer is incomplete. Try again.</source>
        <translation>剪贴板传输不完整。请重试。</translation>
    </message>
    <message>
        <source>Clipboard text verification failed. Try again.</source>
        <translation>剪贴板文本校验失败。请重试。</translation>
    </message>
    <message>
        <source>Invalid clipboard transaction.</source>
        <translation>无效的剪贴板传输。</translation>
    </message>
    <message>
        <source>New approval requests appear as notifications on this device.</source>
        <translation>新的批准请求会以通知的形式显示在本机上。</translation>
    </message>
    <message>
        <source>Could not deliver a notification. Check notification settings.</source>
        <translation>无法发送通知。请检查通知设置。</translation>
    </message>
    <message>
        <source>Notification permission is requested when connecting to a remote app.</source>
        <translation>连接远程应用时会请求通知权限。</translation>
    </message>
    <message>
        <source>Connect by IP address</source>
        <translation>通过 IP 地址连接</translation>
    </message>
    <message>
        <source>Your account</source>
        <translation>你的账户</translation>
    </message>
    <message>
        <source>Over the internet</source>
        <translation>通过互联网</translation>
    </message>
    <message>
        <source>Saved computers</source>
        <translation>已保存的电脑</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>忘记</translation>
    </message>
    <message>
        <source>Nearby</source>
        <translation>附近</translation>
    </message>
    <message>
        <source>No computers found nearby.</source>
        <translation>附近没有找到电脑。</translation>
    </message>
    <message>
        <source>The answer is too long. Git accepts at most 8,192 bytes.</source>
        <translation>回答过长。Git 最多接受 8,192 个字节。</translation>
    </message>
    <message>
        <source>The answer cannot contain line breaks or NUL characters.</source>
        <translation>回答不能包含换行符或 NUL 字符。</translation>
    </message>
    <message>
        <source>Git authentication</source>
        <translation>Git 身份验证</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password, access token, or SSH key passphrase</source>
        <translation>密码、访问令牌或 SSH 密钥密码</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Search branches…</source>
        <translation>搜索分支…</translation>
    </message>
    <message>
        <source>Local branches · %@</source>
        <translation>本地分支 · %@</translation>
    </message>
    <message>
        <source>These branches are on %@</source>
        <translation>这些分支位于 %@</translation>
    </message>
    <message>
        <source>No matching local branches.</source>
        <translation>没有匹配的本地分支。</translation>
    </message>
    <message>
        <source>Detached worktrees</source>
        <translation>分离的工作树</translation>
    </message>
    <message>
        <source>origin · Git remote</source>
        <translation>origin · Git 远程仓库</translation>
    </message>
    <message>
        <source>Branches on origin, separate from the computer selection</source>
        <translation>origin 上的分支，与所选电脑无关</translation>
    </message>
    <message>
        <source>No matching origin branches. Fetch origin to update the list.</source>
        <translation>没有匹配的 origin 分支。获取 origin 以更新列表。</translation>
    </message>
    <message>
        <source>Checking out from origin creates a local tracking branch. Before deleting, unmerged commits and uncommitted files are listed.</source>
        <translation>从 origin 检出会创建一个本地跟踪分支。删除前会列出未合并的提交和未提交的文件。</translation>
    </message>
    <message>
        <source>Checking out from origin creates a local tracking branch. Only merged local branches can be deleted.</source>
        <translation>从 origin 检出会创建一个本地跟踪分支。只能删除已合并的本地分支。</translation>
    </message>
    <message>
        <source>Tracks %@</source>
        <translation>跟踪 %@</translation>
    </message>
    <message>
        <source>No worktree folder · Commits are stored in the shared Git data</source>
        <translation>没有工作树文件夹 · 提交存储在共享的 Git 数据中</translation>
    </message>
    <message>
        <source>Check out</source>
        <translation>检出</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切换</translation>
    </message>
    <message>
        <source>Current worktree</source>
        <translation>当前工作树</translation>
    </message>
    <message>
        <source>The worktree is locked.</source>
        <translation>该工作树已锁定。</translation>
    </message>
    <message>
        <source>Delete worktree</source>
        <translation>删除工作树</translation>
    </message>
    <message>
        <source>Main worktree</source>
        <translation>主工作树</translation>
    </message>
    <message>
        <source>Worktree</source>
        <translation>工作树</translation>
    </message>
    <message>
        <source>Detached HEAD</source>
        <translation>分离的 HEAD</translation>
    </message>
    <message>
        <source>This branch is already checked out in another worktree</source>
        <translation>此分支已在另一个工作树中检出</translation>
    </message>
    <message>
        <source>Switch branch</source>
        <translation>切换分支</translation>
    </message>
    <message>
        <source>The main worktree cannot be deleted</source>
        <translation>无法删除主工作树</translation>
    </message>
    <message>
        <source>Delete worktree and local branch</source>
        <translation>删除工作树和本地分支</translation>
    </message>
    <message>
        <source>Delete local branch</source>
        <translation>删除本地分支</translation>
    </message>
    <message>
        <source>Create and switch branch</source>
        <translation>创建并切换分支</translation>
    </message>
    <message>
        <source>Create and switch</source>
        <translation>创建并切换</translation>
    </message>
    <message>
        <source>Repository URL</source>
        <translation>仓库 URL</translation>
    </message>
    <message>
        <source>HTTPS or SSH, including %@</source>
        <translation>HTTPS 或 SSH，包括 %@</translation>
    </message>
    <message>
        <source>Parent folder</source>
        <translation>父文件夹</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <source>Cloning repository…</source>
        <translation>正在克隆仓库…</translation>
    </message>
    <message>
        <source>Clone</source>
        <translation>克隆</translation>
    </message>
    <message>
        <source>Enter a Git URL that includes a repository name.</source>
        <translation>请输入包含仓库名称的 Git URL。</translation>
    </message>
    <message>
        <source>Select where to clone the repository</source>
        <translation>选择克隆仓库的位置</translation>
    </message>
    <message>
        <source>Choose parent folder</source>
        <translation>选择父文件夹</translation>
    </message>
    <message>
        <source>The repository will be cloned into a new folder inside this directory.</source>
        <translation>仓库将被克隆到此目录中的一个新文件夹。</translation>
    </message>
    <message>
        <source>…and %lld more</source>
        <translation>…另外还有 %lld 项</translation>
    </message>
    <message>
        <source>%lld commit is not on any other branch, origin branch or tag.</source>
        <translation>%lld 个提交不在任何其他分支、origin 分支或标签上。</translation>
    </message>
    <message>
        <source>%lld commits are not on any other branch, origin branch or tag.</source>
        <translation>%lld 个提交不在任何其他分支、origin 分支或标签上。</translation>
    </message>
    <message>
        <source>Delete selected items?</source>
        <translation>要删除所选项目吗？</translation>
    </message>
    <message>
        <source>Delete worktree?</source>
        <translation>要删除工作树吗？</translation>
    </message>
    <message>
        <source>The branch is kept.</source>
        <translation>分支会保留。</translation>
    </message>
    <message>
        <source>The folder no longer exists. Git&apos;s record of this worktree is removed, and the work listed below is lost.</source>
        <translation>该文件夹已不存在。Git 中此工作树的记录会被移除，下面列出的工作将丢失。</translation>
    </message>
    <message>
        <source>The folder no longer exists. Only Git&apos;s record of this worktree is removed.</source>
        <translation>该文件夹已不存在。只会移除 Git 中此工作树的记录。</translation>
    </message>
    <message>
        <source>No main branch was found to compare with.</source>
        <translation>未找到可比较的主分支。</translation>
    </message>
    <message>
        <source>Merged into %@.</source>
        <translation>已合并到 %@。</translation>
    </message>
    <message>
        <source>%lld commit is not in %@</source>
        <translation>%lld 个提交不在 %@ 中</translation>
    </message>
    <message>
        <source>%lld commits are not in %@</source>
        <translation>%lld 个提交不在 %@ 中</translation>
    </message>
    <message>
        <source>Their changes already appear in %@ (rebased or squash-merged).</source>
        <translation>这些更改已出现在 %@ 中（已变基或压缩合并）。</translation>
    </message>
    <message>
        <source>%lld uncommitted or untracked item will be deleted.</source>
        <translation>%lld 个未提交或未跟踪的项目将被删除。</translation>
    </message>
    <message>
        <source>%lld uncommitted or untracked items will be deleted.</source>
        <translation>%lld 个未提交或未跟踪的项目将被删除。</translation>
    </message>
    <message>
        <source>Could not check for uncommitted files. Any that exist will be deleted.</source>
        <translation>无法检查未提交的文件。任何现有的此类文件都将被删除。</translation>
    </message>
    <message>
        <source>Contains %lld submodule. Its local data, including unpushed commits, is deleted too.</source>
        <translation>包含 %lld 个子模块。其本地数据（包括未推送的提交）也会被删除。</translation>
    </message>
    <message>
        <source>Contains %lld submodules. Their local data, including unpushed commits, is deleted too.</source>
        <translation>包含 %lld 个子模块。它们的本地数据（包括未推送的提交）也会被删除。</translation>
    </message>
    <message>
        <source>%@ is a separate Git repository. Its history is deleted too.</source>
        <translation>%@ 是一个独立的 Git 仓库。它的历史记录也会被删除。</translation>
    </message>
    <message>
        <source>Checking what will be deleted…</source>
        <translation>正在检查将被删除的内容…</translation>
    </message>
    <message>
        <source>Branches on origin are kept.</source>
        <translation>origin 上的分支会保留。</translation>
    </message>
    <message>
        <source>Delete anyway</source>
        <translation>仍然删除</translation>
    </message>
    <message>
        <source>Standing permission</source>
        <translation>长期许可</translation>
    </message>
    <message>
        <source>Grant a standing permission on %1?</source>
        <translation>要在 %1 上授予长期许可吗？</translation>
    </message>
    <message>
        <source>Approval notifications</source>
        <translation>批准通知</translation>
    </message>
    <message>
        <source>Notifications come from this device and remain available in other apps while remote control is connected.</source>
        <translation>通知来自这台设备，远程控制连接期间在其他应用中也可使用。</translation>
    </message>
    <message>
        <source>Approval notifications are off.</source>
        <translation>批准通知已关闭。</translation>
    </message>
    <message>
        <source>%@ bytes</source>
        <translation>%@ 字节</translation>
    </message>
    <message>
        <source>Scan for cleanup items by category.</source>
        <translation>按类别扫描可清理的项目。</translation>
    </message>
    <message>
        <source>Explore disk usage by folder.</source>
        <translation>按文件夹查看磁盘占用。</translation>
    </message>
    <message>
        <source>Full Disk Access Required</source>
        <translation>需要完全磁盘访问权限</translation>
    </message>
    <message>
        <source>Used / Total capacity</source>
        <translation>已用 / 总容量</translation>
    </message>
    <message>
        <source>Reading disk capacity…</source>
        <translation>正在读取磁盘容量…</translation>
    </message>
    <message>
        <source>No readable volumes</source>
        <translation>没有可读取的宗卷</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Preparing cleanup…</source>
        <translation>正在准备清理…</translation>
    </message>
    <message>
        <source>Clean Selected…</source>
        <translation>清理所选项…</translation>
    </message>
    <message>
        <source>Stopping Scan…</source>
        <translation>正在停止扫描…</translation>
    </message>
    <message>
        <source>Stop Scan</source>
        <translation>停止扫描</translation>
    </message>
    <message>
        <source>Cleaning selected items…</source>
        <translation>正在清理所选项目…</translation>
    </message>
    <message>
        <source>Cleanup progress</source>
        <translation>清理进度</translation>
    </message>
    <message>
        <source>Processed · %lld of %lld</source>
        <translation>已处理 · %lld / %lld</translation>
    </message>
    <message>
        <source>Scan progress</source>
        <translation>扫描进度</translation>
    </message>
    <message>
        <source>Show results for this volume</source>
        <translation>显示此宗卷的结果</translation>
    </message>
    <message>
        <source>Cleanable space</source>
        <translation>可清理空间</translation>
    </message>
    <message>
        <source>Selected for cleanup</source>
        <translation>已选择清理</translation>
    </message>
    <message>
        <source>Only locations covered by scan rules are measured on each volume.</source>
        <translation>每个宗卷只测量扫描规则涵盖的位置。</translation>
    </message>
    <message>
        <source>Some locations could not be read. Their contents are excluded from the totals.</source>
        <translation>某些位置无法读取，其内容未计入总计。</translation>
    </message>
    <message>
        <source>Selected on this volume · %lld</source>
        <translation>此宗卷上已选 · %lld</translation>
    </message>
    <message>
        <source>Estimated size · %@</source>
        <translation>估计大小 · %@</translation>
    </message>
    <message>
        <source>Logs &amp; Reports</source>
        <translation>日志与报告</translation>
    </message>
    <message>
        <source>Application Caches</source>
        <translation>应用缓存</translation>
    </message>
    <message>
        <source>Browser Caches</source>
        <translation>浏览器缓存</translation>
    </message>
    <message>
        <source>Xcode</source>
        <translation>Xcode</translation>
    </message>
    <message>
        <source>Visual Studio Code</source>
        <translation>Visual Studio Code</translation>
    </message>
    <message>
        <source>Android Studio</source>
        <translation>Android Studio</translation>
    </message>
    <message>
        <source>Developer Tools</source>
        <translation>开发者工具</translation>
    </message>
    <message>
        <source>AI Tools</source>
        <translation>AI 工具</translation>
    </message>
    <message>
        <source>Personal Files</source>
        <translation>个人文件</translation>
    </message>
    <message>
        <source>Toggle all selectable items in this row</source>
        <translation>切换此行中所有可选项目</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限被拒绝</translation>
    </message>
    <message>
        <source>Blocked by macOS</source>
        <translation>被系统阻止</translation>
    </message>
    <message>
        <source>Link not followed</source>
        <translation>未跟随链接</translation>
    </message>
    <message>
        <source>Could not read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>受保护</translation>
    </message>
    <message>
        <source>Some locations could not be read</source>
        <translation>某些位置无法读取</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>推荐</translation>
    </message>
    <message>
        <source>Review first</source>
        <translation>请先检查</translation>
    </message>
    <message>
        <source>No files found</source>
        <translation>未找到文件</translation>
    </message>
    <message>
        <source>Items containing protected files are excluded from selection.</source>
        <translation>包含受保护文件的项目不可选择。</translation>
    </message>
    <message>
        <source>The custom Xcode location could not be verified and was skipped.</source>
        <translation>无法验证自定义 Xcode 位置，已跳过。</translation>
    </message>
    <message>
        <source>%@ selected</source>
        <translation>已选 %@</translation>
    </message>
    <message>
        <source>%@ protected</source>
        <translation>受保护 %@</translation>
    </message>
    <message>
        <source>Kept out of cleanup selections</source>
        <translation>不在清理选择范围内</translation>
    </message>
    <message>
        <source>Backups &amp; Xcode Archives</source>
        <translation>备份与 Xcode 归档</translation>
    </message>
    <message>
        <source>iPhone and iPad backups, Time Machine snapshots, and archived builds with debug symbols.</source>
        <translation>iPhone 和 iPad 备份、时间机器快照，以及带调试符号的归档构建。</translation>
    </message>
    <message>
        <source>Simulator, Container &amp; Virtual Machine Data</source>
        <translation>模拟器、容器与虚拟机数据</translation>
    </message>
    <message>
        <source>Simulator devices and runtimes, Docker volumes, and virtual disks.</source>
        <translation>模拟器设备和运行时、Docker 卷以及虚拟磁盘。</translation>
    </message>
    <message>
        <source>Documents &amp; App Data</source>
        <translation>文稿与应用数据</translation>
    </message>
    <message>
        <source>Document and photo folders, mail, cloud sync data, browser profiles, passwords and app settings. Review personal files in Downloads and the Trash.</source>
        <translation>文稿和照片文件夹、邮件、云同步数据、浏览器配置文件、密码和应用设置。请检查“下载”和废纸篓中的个人文件。</translation>
    </message>
    <message>
        <source>System &amp; Signed App Files</source>
        <translation>系统与已签名应用文件</translation>
    </message>
    <message>
        <source>System files, installed apps and their language resources, startup items and shared caches.</source>
        <translation>系统文件、已安装的应用及其语言资源、启动项和共享缓存。</translation>
    </message>
    <message>
        <source>The item overlaps protected or unselected data.</source>
        <translation>该项目与受保护或未选择的数据重叠。</translation>
    </message>
    <message>
        <source>The item changed since the scan.</source>
        <translation>该项目在扫描后已更改。</translation>
    </message>
    <message>
        <source>File preserved at:</source>
        <translation>文件保留在：</translation>
    </message>
    <message>
        <source>Cleanup finished</source>
        <translation>清理完成</translation>
    </message>
    <message>
        <source>Removed files · %lld · %@</source>
        <translation>已移除文件 · %lld · %@</translation>
    </message>
    <message>
        <source>Show removed files</source>
        <translation>显示已移除的文件</translation>
    </message>
    <message>
        <source>Could not remove · %lld</source>
        <translation>无法移除 · %lld</translation>
    </message>
    <message>
        <source>Permanently delete selected files?</source>
        <translation>要永久删除所选文件吗？</translation>
    </message>
    <message>
        <source>Files to delete · %lld · %@</source>
        <translation>要删除的文件 · %lld · %@</translation>
    </message>
    <message>
        <source>The list contains only eligible selected files.</source>
        <translation>列表只包含符合条件的所选文件。</translation>
    </message>
    <message>
        <source>Files · %lld</source>
        <translation>文件 · %lld</translation>
    </message>
    <message>
        <source>This cannot be undone.</source>
        <translation>此操作无法撤销。</translation>
    </message>
    <message>
        <source>No selected files are eligible for cleanup.</source>
        <translation>所选文件均不符合清理条件。</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>永久删除</translation>
    </message>
    <message>
        <source>Capacity unavailable</source>
        <translation>容量不可用</translation>
    </message>
    <message>
        <source>The used space is for this volume. APFS volumes can share the displayed total capacity.</source>
        <translation>已用空间仅指此宗卷。多个宗卷可共享所显示的总容量。</translation>
    </message>
    <message>
        <source>Startup Disk</source>
        <translation>系统磁盘</translation>
    </message>
    <message>
        <source>External Volume</source>
        <translation>外置宗卷</translation>
    </message>
    <message>
        <source>Other Volume</source>
        <translation>其他宗卷</translation>
    </message>
    <message>
        <source>Older App Logs &amp; Crash Reports</source>
        <translation>较早的应用日志和崩溃报告</translation>
    </message>
    <message>
        <source>Logs and diagnostic reports last modified more than 7 days ago.</source>
        <translation>最后修改于 7 天前的日志和诊断报告。</translation>
    </message>
    <message>
        <source>System Crash Reports</source>
        <translation>系统崩溃报告</translation>
    </message>
    <message>
        <source>System-wide diagnostic reports can be useful for troubleshooting.</source>
        <translation>系统范围的诊断报告可能有助于排查问题。</translation>
    </message>
    <message>
        <source>Known App Caches</source>
        <translation>已知应用缓存</translation>
    </message>
    <message>
        <source>Temporary files from supported apps, including Cursor and Slack.</source>
        <translation>受支持应用（包括 Cursor 和 Slack）的临时文件。</translation>
    </message>
    <message>
        <source>Other App Caches</source>
        <translation>其他应用缓存</translation>
    </message>
    <message>
        <source>Check each folder. Some apps store offline files or local state in their caches.</source>
        <translation>请逐个检查文件夹。某些应用会在缓存中存储离线文件或本地状态。</translation>
    </message>
    <message>
        <source>Google Chrome</source>
        <translation>Google Chrome</translation>
    </message>
    <message>
        <source>Microsoft Edge</source>
        <translation>Microsoft Edge</translation>
    </message>
    <message>
        <source>Brave</source>
        <translation>Brave</translation>
    </message>
    <message>
        <source>Firefox</source>
        <translation>Firefox</translation>
    </message>
    <message>
        <source>Safari</source>
        <translation>Safari</translation>
    </message>
    <message>
        <source>Google Chrome Service Worker</source>
        <translation>Google Chrome 服务工作线程</translation>
    </message>
    <message>
        <source>Microsoft Edge Service Worker</source>
        <translation>Microsoft Edge 服务工作线程</translation>
    </message>
    <message>
        <source>Brave Service Worker</source>
        <translation>Brave 服务工作线程</translation>
    </message>
    <message>
        <source>Web, code and graphics caches. Sites may load more slowly the next time.</source>
        <translation>网页、代码和图形缓存。网站下次加载可能会变慢。</translation>
    </message>
    <message>
        <source>Contains offline website data and registrations used by push notifications and background sync.</source>
        <translation>包含离线网站数据，以及推送通知和后台同步所用的注册信息。</translation>
    </message>
    <message>
        <source>Xcode DerivedData</source>
        <translation>Xcode 派生数据</translation>
    </message>
    <message>
        <source>Build and index data. Review these projects and finish any running builds first.</source>
        <translation>构建和索引数据。请先检查这些项目并完成正在运行的构建。</translation>
    </message>
    <message>
        <source>Xcode App Caches</source>
        <translation>Xcode 应用缓存</translation>
    </message>
    <message>
        <source>Temporary files and downloaded documentation used by Xcode.</source>
        <translation>Xcode 使用的临时文件和已下载的文档。</translation>
    </message>
    <message>
        <source>Device Support</source>
        <translation>设备支持</translation>
    </message>
    <message>
        <source>Debugging files Xcode copies from connected devices. Review before selecting.</source>
        <translation>Xcode 从已连接设备复制的调试文件。选择前请检查。</translation>
    </message>
    <message>
        <source>Device Logs</source>
        <translation>设备日志</translation>
    </message>
    <message>
        <source>Diagnostic logs from connected devices.</source>
        <translation>来自已连接设备的诊断日志。</translation>
    </message>
    <message>
        <source>Xcode Archives</source>
        <translation>Xcode 归档</translation>
    </message>
    <message>
        <source>Archived builds and their debug symbols.</source>
        <translation>归档的构建及其调试符号。</translation>
    </message>
    <message>
        <source>Simulator Caches</source>
        <translation>模拟器缓存</translation>
    </message>
    <message>
        <source>Review generated caches after quitting Simulator. Installed devices and runtimes are kept.</source>
        <translation>退出模拟器后检查生成的缓存。已安装的设备和运行时会保留。</translation>
    </message>
    <message>
        <source>Simulator Devices</source>
        <translation>模拟器设备</translation>
    </message>
    <message>
        <source>Simulator devices, installed apps and their data.</source>
        <translation>模拟器设备、已安装的应用及其数据。</translation>
    </message>
    <message>
        <source>Simulator Runtimes</source>
        <translation>模拟器运行时</translation>
    </message>
    <message>
        <source>On-disk runtime files. Mounted copies are excluded.</source>
        <translation>磁盘上的运行时文件。已装载的副本不包括在内。</translation>
    </message>
    <message>
        <source>VS Code Caches</source>
        <translation>VS Code 缓存</translation>
    </message>
    <message>
        <source>Temporary files used by Visual Studio Code.</source>
        <translation>Visual Studio Code 使用的临时文件。</translation>
    </message>
    <message>
        <source>VS Code Logs &amp; Crash Reports</source>
        <translation>VS Code 日志和崩溃报告</translation>
    </message>
    <message>
        <source>Review editor logs and crash reports before selecting.</source>
        <translation>选择前请检查编辑器日志和崩溃报告。</translation>
    </message>
    <message>
        <source>VS Code History &amp; Backups</source>
        <translation>VS Code 历史记录和备份</translation>
    </message>
    <message>
        <source>Local file history and backups may contain unsaved work.</source>
        <translation>本地文件历史记录和备份可能包含未保存的工作。</translation>
    </message>
    <message>
        <source>Android Studio Caches</source>
        <translation>Android Studio 缓存</translation>
    </message>
    <message>
        <source>Version-specific caches used by Android Studio.</source>
        <translation>Android Studio 使用的特定版本缓存。</translation>
    </message>
    <message>
        <source>Android Studio Logs</source>
        <translation>Android Studio 日志</translation>
    </message>
    <message>
        <source>Review Android Studio logs and diagnostic reports before selecting.</source>
        <translation>选择前请检查 Android Studio 日志和诊断报告。</translation>
    </message>
    <message>
        <source>Android Virtual Devices</source>
        <translation>Android 虚拟设备</translation>
    </message>
    <message>
        <source>Emulator disks, apps and device data.</source>
        <translation>模拟器磁盘、应用和设备数据。</translation>
    </message>
    <message>
        <source>Tool &amp; Package Caches</source>
        <translation>工具和软件包缓存</translation>
    </message>
    <message>
        <source>Tools can recreate or download these caches again, which can slow the next build.</source>
        <translation>工具可以重新创建或下载这些缓存，这可能会减慢下一次构建。</translation>
    </message>
    <message>
        <source>Clang Module Cache</source>
        <translation>Clang 模块缓存</translation>
    </message>
    <message>
        <source>The command-line compiler can rebuild these cached modules.</source>
        <translation>命令行编译器可以重新构建这些缓存的模块。</translation>
    </message>
    <message>
        <source>npm npx Cache</source>
        <translation>npm npx 缓存</translation>
    </message>
    <message>
        <source>Packages downloaded by npx can be downloaded again.</source>
        <translation>npx 下载的软件包可以重新下载。</translation>
    </message>
    <message>
        <source>Shared Dependencies</source>
        <translation>共享依赖项</translation>
    </message>
    <message>
        <source>Check packages used by offline builds or linked environments before selecting.</source>
        <translation>选择前请检查离线构建或链接环境所用的软件包。</translation>
    </message>
    <message>
        <source>Review individual downloads, including installers and archives.</source>
        <translation>请逐个检查下载的文件，包括安装器和压缩包。</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>废纸篓</translation>
    </message>
    <message>
        <source>Check that you no longer need to restore these files.</source>
        <translation>请确认你不再需要恢复这些文件。</translation>
    </message>
    <message>
        <source>Recent App Logs &amp; Crash Reports</source>
        <translation>最近的应用日志和崩溃报告</translation>
    </message>
    <message>
        <source>Recent logs may be useful for troubleshooting.</source>
        <translation>最近的日志可能有助于排查问题。</translation>
    </message>
    <message>
        <source>System Logs</source>
        <translation>系统日志</translation>
    </message>
    <message>
        <source>System logs include installation, networking and disk diagnostics.</source>
        <translation>系统日志包括安装、网络和磁盘诊断信息。</translation>
    </message>
    <message>
        <source>System Caches</source>
        <translation>系统缓存</translation>
    </message>
    <message>
        <source>Caches managed by macOS and shared system services.</source>
        <translation>由系统和共享系统服务管理的缓存。</translation>
    </message>
    <message>
        <source>Unreadable Preference Formats</source>
        <translation>无法读取的偏好设置格式</translation>
    </message>
    <message>
        <source>Preference files whose property list format could not be parsed.</source>
        <translation>属性列表格式无法解析的偏好设置文件。</translation>
    </message>
    <message>
        <source>Missing Startup Executables</source>
        <translation>缺失的启动可执行文件</translation>
    </message>
    <message>
        <source>Launch configuration files pointing to a missing executable.</source>
        <translation>指向缺失可执行文件的启动配置文件。</translation>
    </message>
    <message>
        <source>Xcode Device Installation Cache</source>
        <translation>Xcode 设备安装缓存</translation>
    </message>
    <message>
        <source>CoreDevice caches update files used to install builds on devices.</source>
        <translation>CoreDevice 缓存用于在设备上安装构建的更新文件。</translation>
    </message>
    <message>
        <source>Sandboxed App Caches</source>
        <translation>沙盒应用缓存</translation>
    </message>
    <message>
        <source>Cache directories managed by sandboxed apps and macOS services.</source>
        <translation>由沙盒应用和系统服务管理的缓存目录。</translation>
    </message>
    <message>
        <source>macOS App Caches</source>
        <translation>系统应用缓存</translation>
    </message>
    <message>
        <source>Per-user caches managed by Apple apps and services.</source>
        <translation>由系统自带应用和服务管理的用户缓存。</translation>
    </message>
    <message>
        <source>Other Google App Caches</source>
        <translation>其他 Google 应用缓存</translation>
    </message>
    <message>
        <source>Review caches outside Chrome and Android Studio.</source>
        <translation>请检查 Chrome 和 Android Studio 之外的缓存。</translation>
    </message>
    <message>
        <source>Additional App Languages</source>
        <translation>额外的应用语言</translation>
    </message>
    <message>
        <source>Language resources bundled with installed apps. Modifying them can break code signatures.</source>
        <translation>已安装应用附带的语言资源。修改它们可能会破坏代码签名。</translation>
    </message>
    <message>
        <source>Universal App Binaries</source>
        <translation>通用应用二进制文件</translation>
    </message>
    <message>
        <source>Estimated size of code for the other Mac processor architecture. The installed apps are protected.</source>
        <translation>另一种处理器架构代码的估计大小。已安装的应用受到保护。</translation>
    </message>
    <message>
        <source>AI Tool Caches &amp; Logs</source>
        <translation>AI 工具缓存和日志</translation>
    </message>
    <message>
        <source>Known cache and log locations for Claude, Codex and Antigravity.</source>
        <translation>Claude、Codex 和 Antigravity 的已知缓存和日志位置。</translation>
    </message>
    <message>
        <source>Gemini CLI Project Data</source>
        <translation>Gemini CLI 项目数据</translation>
    </message>
    <message>
        <source>Gemini CLI uses this folder for session history and recovery checkpoints.</source>
        <translation>Gemini CLI 使用此文件夹存储会话历史和恢复检查点。</translation>
    </message>
    <message>
        <source>Claude Code Temporary Files</source>
        <translation>Claude Code 临时文件</translation>
    </message>
    <message>
        <source>Temporary Claude Code files for the current macOS user may include work in progress.</source>
        <translation>当前用户的 Claude Code 临时文件可能包含进行中的工作。</translation>
    </message>
    <message>
        <source>Local AI Models</source>
        <translation>本地 AI 模型</translation>
    </message>
    <message>
        <source>Downloaded models used for local inference.</source>
        <translation>用于本地推理的已下载模型。</translation>
    </message>
    <message>
        <source>iPhone &amp; iPad Backups</source>
        <translation>iPhone 和 iPad 备份</translation>
    </message>
    <message>
        <source>Device backups stored on this Mac can be used to restore your data.</source>
        <translation>存储在这台电脑上的设备备份可用于恢复你的数据。</translation>
    </message>
    <message>
        <source>Document Version Storage</source>
        <translation>文稿版本存储</translation>
    </message>
    <message>
        <source>macOS uses this storage to restore previous versions of documents.</source>
        <translation>系统使用此存储来恢复文稿的先前版本。</translation>
    </message>
    <message>
        <source>Deleted User Backups</source>
        <translation>已删除用户的备份</translation>
    </message>
    <message>
        <source>Home folders saved by macOS when an account was removed.</source>
        <translation>删除账户时系统保存的个人文件夹。</translation>
    </message>
    <message>
        <source>Mail Downloads</source>
        <translation>邮件下载</translation>
    </message>
    <message>
        <source>Local copies of attachments opened from Mail.</source>
        <translation>从邮件中打开的附件的本地副本。</translation>
    </message>
    <message>
        <source>Mail Attachments</source>
        <translation>邮件附件</translation>
    </message>
    <message>
        <source>Attachments in local Mail stores remain protected.</source>
        <translation>本地邮件存储中的附件保持受保护。</translation>
    </message>
    <message>
        <source>Mail Trash</source>
        <translation>邮件废纸篓</translation>
    </message>
    <message>
        <source>Local deleted mail remains protected.</source>
        <translation>本地已删除的邮件保持受保护。</translation>
    </message>
    <message>
        <source>Volume Trash</source>
        <translation>宗卷废纸篓</translation>
    </message>
    <message>
        <source>This user&apos;s Trash on each mounted writable disk.</source>
        <translation>此用户在每个已装载可写磁盘上的废纸篓。</translation>
    </message>
    <message>
        <source>macOS Per-User Caches</source>
        <translation>系统每用户缓存</translation>
    </message>
    <message>
        <source>Per-user cache folders managed by macOS and apps.</source>
        <translation>由系统和应用管理的每用户缓存文件夹。</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>方法</translation>
    </message>
    <message>
        <source>Custom Method…</source>
        <translation>自定义方法…</translation>
    </message>
    <message>
        <source>Transport security</source>
        <translation>传输安全</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>安全</translation>
    </message>
    <message>
        <source>Plaintext</source>
        <translation>明文</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS 加密</translation>
    </message>
    <message>
        <source>TLS (skip verification)</source>
        <translation>TLS（跳过验证）</translation>
    </message>
    <message>
        <source>Custom Method</source>
        <translation>自定义方法</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>网址</translation>
    </message>
    <message>
        <source>Invoke</source>
        <translation>调用</translation>
    </message>
    <message>
        <source>Import cURL</source>
        <translation>导入 cURL</translation>
    </message>
    <message>
        <source>Paste a curl command. It is read, never run.</source>
        <translation>粘贴一条 curl 命令。它只会被读取，绝不会被运行。</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Importing this command reads these files:</source>
        <translation>导入此命令会读取以下文件：</translation>
    </message>
    <message>
        <source>Read and Import</source>
        <translation>读取并导入</translation>
    </message>
    <message>
        <source>%@ Copy</source>
        <translation>%@ 副本</translation>
    </message>
    <message>
        <source>API Debugger data couldn&apos;t be saved.</source>
        <translation>无法保存 API 调试器数据。</translation>
    </message>
    <message>
        <source>Saved API Debugger data was damaged and has been set aside.</source>
        <translation>已保存的 API 调试器数据已损坏，已被移到一旁。</translation>
    </message>
    <message>
        <source>API Debugger data couldn&apos;t be loaded.</source>
        <translation>无法载入 API 调试器数据。</translation>
    </message>
    <message>
        <source>Environments</source>
        <translation>环境</translation>
    </message>
    <message>
        <source>Use a variable as {{name}} in addresses, headers and bodies. Values are kept in a file only you can read.</source>
        <translation>在地址、标头和正文中以 {{name}} 使用变量。变量值保存在只有你能读取的文件中。</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>变量</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>New Environment</source>
        <translation>新环境</translation>
    </message>
    <message>
        <source>New Request</source>
        <translation>新建请求</translation>
    </message>
    <message>
        <source>HTTP Request</source>
        <translation>HTTP 请求</translation>
    </message>
    <message>
        <source>GraphQL Request</source>
        <translation>GraphQL 请求</translation>
    </message>
    <message>
        <source>gRPC Request</source>
        <translation>gRPC 请求</translation>
    </message>
    <message>
        <source>WebSocket Request</source>
        <translation>WebSocket 请求</translation>
    </message>
    <message>
        <source>Import cURL…</source>
        <translation>导入 cURL…</translation>
    </message>
    <message>
        <source>Params</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Headers</source>
        <translation>标头</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>正文</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>标头</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Untitled Request</source>
        <translation>未命名请求</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>计时</translation>
    </message>
    <message>
        <source>Redirects</source>
        <translation>重定向</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>请求</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总计</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>Copy as cURL</source>
        <translation>拷贝为 cURL</translation>
    </message>
    <message>
        <source>Save Request</source>
        <translation>保存请求</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>过滤</translation>
    </message>
    <message>
        <source>Saved requests appear here.</source>
        <translation>已保存的请求会显示在这里。</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>没有匹配项</translation>
    </message>
    <message>
        <source>Requests you send appear here.</source>
        <translation>你发送的请求会显示在这里。</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>重命名…</translation>
    </message>
    <message>
        <source>Duplicate Request</source>
        <translation>复制请求</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>删除…</translation>
    </message>
    <message>
        <source>Open in New Tab</source>
        <translation>在新标签页中打开</translation>
    </message>
    <message>
        <source>Delete from History</source>
        <translation>从历史记录中删除</translation>
    </message>
    <message>
        <source>Delete this saved request?</source>
        <translation>要删除这个已保存的请求吗？</translation>
    </message>
    <message>
        <source>Clear the request history?</source>
        <translation>要清除请求历史记录吗？</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>环境</translation>
    </message>
    <message>
        <source>No Environment</source>
        <translation>无环境</translation>
    </message>
    <message>
        <source>Manage Environments…</source>
        <translation>管理环境…</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>已发送</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>已接收</translation>
    </message>
    <message>
        <source>Copy Message</source>
        <translation>拷贝消息</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>已断开连接</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>正在连接…</translation>
    </message>
    <message>
        <source>Connecting to %@</source>
        <translation>正在连接到 %@</translation>
    </message>
    <message>
        <source>Connected with subprotocol %@</source>
        <translation>已使用子协议 %@ 连接</translation>
    </message>
    <message>
        <source>Closed by the server with code %@</source>
        <translation>服务器已关闭连接，代码 %@</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Pong received after %@</source>
        <translation>%@ 后收到 Pong</translation>
    </message>
    <message>
        <source>Connect to start a message log.</source>
        <translation>连接后即可开始记录消息。</translation>
    </message>
    <message numerus="yes">
        <source>%lld messages</source>
        <translation>
            <numerusform>%lld 条消息</numerusform>
        </translation>
    </message>
    <message>
        <source>Message format</source>
        <translation>消息格式</translation>
    </message>
    <message>
        <source>Binary (Hex)</source>
        <translation>二进制（十六进制）</translation>
    </message>
    <message>
        <source>Binary (Base64)</source>
        <translation>二进制（Base64）</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>发送 Ping</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Connect to send messages.</source>
        <translation>连接后即可发送消息。</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation>上一个匹配项</translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation>下一个匹配项</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Auth type</source>
        <translation>认证类型</translation>
    </message>
    <message>
        <source>No Auth</source>
        <translation>无认证</translation>
    </message>
    <message>
        <source>Bearer Token</source>
        <translation>Bearer 令牌</translation>
    </message>
    <message>
        <source>Basic Auth</source>
        <translation>基本认证</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>API 密钥</translation>
    </message>
    <message>
        <source>Values can use {{variables}}. Saved requests keep them unencrypted in a file on this Mac that only your account can read. History leaves them out.</source>
        <translation>值可以使用 {{variables}}。已保存请求的这些值保存在凭据保险库中。历史记录不会包含它们。</translation>
    </message>
    <message>
        <source>This request doesn&apos;t use authorization.</source>
        <translation>此请求不使用认证。</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>令牌</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Key name</source>
        <translation>密钥名称</translation>
    </message>
    <message>
        <source>Add to</source>
        <translation>添加到</translation>
    </message>
    <message>
        <source>Query Parameter</source>
        <translation>查询参数</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Limits connecting and loading services. Calls run until they finish or you cancel.</source>
        <translation>限制连接和载入服务的时间。调用会一直运行，直到完成或你取消。</translation>
    </message>
    <message>
        <source>0 waits indefinitely.</source>
        <translation>0 表示无限等待。</translation>
    </message>
    <message>
        <source>Subprotocols</source>
        <translation>子协议</translation>
    </message>
    <message>
        <source>For example graphql-transport-ws, chat</source>
        <translation>例如 graphql-transport-ws, chat</translation>
    </message>
    <message>
        <source>Follow redirects</source>
        <translation>跟随重定向</translation>
    </message>
    <message>
        <source>Show fields with default values</source>
        <translation>显示具有默认值的字段</translation>
    </message>
    <message>
        <source>TLS settings are next to the target address.</source>
        <translation>TLS 设置位于目标地址旁边。</translation>
    </message>
    <message>
        <source>Allow insecure TLS (accept self-signed certificates)</source>
        <translation>允许不安全的 TLS（接受自签名证书）</translation>
    </message>
    <message>
        <source>Certificate checks are skipped for this request only. Use this only with servers you trust.</source>
        <translation>仅对此请求跳过证书检查。请只对你信任的服务器使用。</translation>
    </message>
    <message>
        <source>Auth</source>
        <translation>认证</translation>
    </message>
    <message>
        <source>DNS Lookup</source>
        <translation>DNS 查询</translation>
    </message>
    <message>
        <source>TCP Connect</source>
        <translation>TCP 连接</translation>
    </message>
    <message>
        <source>TLS Handshake</source>
        <translation>TLS 握手</translation>
    </message>
    <message>
        <source>Request Sent</source>
        <translation>发送请求</translation>
    </message>
    <message>
        <source>Waiting (TTFB)</source>
        <translation>等待（首字节）</translation>
    </message>
    <message>
        <source>Content Download</source>
        <translation>内容下载</translation>
    </message>
    <message>
        <source>Timing isn&apos;t available for this response.</source>
        <translation>此响应没有计时信息。</translation>
    </message>
    <message>
        <source>Remote address</source>
        <translation>远程地址</translation>
    </message>
    <message>
        <source>The connection was reused, so there was no DNS lookup or connect.</source>
        <translation>连接被重复使用，因此没有 DNS 查询或连接。</translation>
    </message>
    <message>
        <source>This file could not be opened as a PDF.</source>
        <translation>无法将此文件作为 PDF 打开。</translation>
    </message>
    <message>
        <source>This PDF is password locked.</source>
        <translation>此 PDF 受密码保护。</translation>
    </message>
    <message>
        <source>This PDF has no pages.</source>
        <translation>此 PDF 没有页面。</translation>
    </message>
    <message>
        <source>Merged PDF</source>
        <translation>合并的 PDF</translation>
    </message>
    <message>
        <source>This PDF is read-only.</source>
        <translation>此 PDF 为只读。</translation>
    </message>
    <message>
        <source>The edited PDF could not be written.</source>
        <translation>无法写入编辑后的 PDF。</translation>
    </message>
    <message>
        <source>The file changed on disk. Use Save As to keep your edits in a separate file.</source>
        <translation>文件已在磁盘上更改。请使用“另存为”将你的编辑保存到单独的文件中。</translation>
    </message>
    <message>
        <source>Choose a different name for the exported copy.</source>
        <translation>请为导出的副本选择其他名称。</translation>
    </message>
    <message>
        <source>“%@” already exists. This copy is only written as a new file: choose another name.</source>
        <translation>“%@”已存在。此副本只会写成新文件：请选择其他名称。</translation>
    </message>
    <message>
        <source>The file changed on disk. Reopen it or export a copy.</source>
        <translation>文件在磁盘上已被更改。请重新打开它或导出副本。</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>文件太大。</translation>
    </message>
    <message>
        <source>The request is not valid.</source>
        <translation>请求无效。</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>批注</translation>
    </message>
    <message>
        <source>Fill &amp; Sign</source>
        <translation>填写并签名</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>高亮</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>删除线</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>笔</translation>
    </message>
    <message>
        <source>Sticky Note</source>
        <translation>便笺</translation>
    </message>
    <message>
        <source>Edit Original Text</source>
        <translation>编辑原始文本</translation>
    </message>
    <message>
        <source>Fill Text</source>
        <translation>填写文本</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>签名</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>适合宽度</translation>
    </message>
    <message>
        <source>Drag to select text.</source>
        <translation>拖移以选择文本。</translation>
    </message>
    <message>
        <source>Drag across text to mark it.</source>
        <translation>在文本上拖移以标记。</translation>
    </message>
    <message>
        <source>Drag on the page to draw.</source>
        <translation>在页面上拖移以绘制。</translation>
    </message>
    <message>
        <source>Click the page to add or edit a note.</source>
        <translation>点按页面以添加或编辑便笺。</translation>
    </message>
    <message>
        <source>Click the text you want to change.</source>
        <translation>点按要更改的文本。</translation>
    </message>
    <message>
        <source>Click a field or the page to enter text.</source>
        <translation>点按栏位或页面以输入文本。</translation>
    </message>
    <message>
        <source>Click to place your signature, or drag to size it.</source>
        <translation>点按以放置签名，或拖移以调整大小。</translation>
    </message>
    <message>
        <source>Page %lld of %lld</source>
        <translation>第 %lld 页，共 %lld 页</translation>
    </message>
    <message>
        <source>Open PDF…</source>
        <translation>打开 PDF…</translation>
    </message>
    <message>
        <source>Document Actions</source>
        <translation>文稿操作</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Save changes to “%@”?</source>
        <translation>要存储对“%@”的更改吗？</translation>
    </message>
    <message>
        <source>Discard Changes</source>
        <translation>放弃更改</translation>
    </message>
    <message>
        <source>PDF documents</source>
        <translation>PDF 文稿</translation>
    </message>
    <message>
        <source>This PDF does not allow pages to be copied.</source>
        <translation>此 PDF 不允许拷贝页面。</translation>
    </message>
    <message>
        <source>A PDF page could not be copied.</source>
        <translation>无法拷贝 PDF 页面。</translation>
    </message>
    <message>
        <source>Keep at least one page in the document.</source>
        <translation>请在文稿中保留至少一个页面。</translation>
    </message>
    <message>
        <source>Choose at least two PDFs to merge.</source>
        <translation>请选择至少两个 PDF 进行合并。</translation>
    </message>
    <message>
        <source>Manage Pages</source>
        <translation>管理页面</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Insert Blank Page</source>
        <translation>插入空白页</translation>
    </message>
    <message>
        <source>Append Files</source>
        <translation>附加文件</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Duplicate Pages</source>
        <translation>复制页面</translation>
    </message>
    <message>
        <source>Extract Pages</source>
        <translation>提取页面</translation>
    </message>
    <message>
        <source>This PDF was damaged and has been repaired. Use Save As to keep the repaired document in a separate file.</source>
        <translation>此 PDF 已损坏并已修复。请使用“另存为”将修复后的文稿保存到单独的文件中。</translation>
    </message>
    <message>
        <source>Review the refreshed capture before moving it to the Trash.</source>
        <translation>请先查看已刷新的截图或录屏，再将其移到废纸篓。</translation>
    </message>
    <message>
        <source>Not Set</source>
        <translation>未设置</translation>
    </message>
    <message>
        <source>The selected window is no longer available. Select it again.</source>
        <translation>所选窗口已不可用。请重新选择。</translation>
    </message>
    <message>
        <source>The selected display was disconnected. Select it again.</source>
        <translation>所选显示器已断开连接。请重新选择。</translation>
    </message>
    <message>
        <source>The capture area is no longer on this display. Select it again.</source>
        <translation>截取区域已不在此显示器上。请重新选择。</translation>
    </message>
    <message>
        <source>The screenshot could not be captured. Try again.</source>
        <translation>无法截取屏幕快照。请重试。</translation>
    </message>
    <message>
        <source>Could not finish the recording.</source>
        <translation>无法完成录制。</translation>
    </message>
    <message>
        <source>The selected microphone is unavailable. Select another microphone or continue without it.</source>
        <translation>所选麦克风不可用。请选择其他麦克风，或在没有麦克风的情况下继续。</translation>
    </message>
    <message>
        <source>The selected window or display is no longer available.</source>
        <translation>所选窗口或显示器已不可用。</translation>
    </message>
    <message>
        <source>A recording is already in progress.</source>
        <translation>已有录制正在进行。</translation>
    </message>
    <message>
        <source>This recording size is not supported. Choose 1080p and try again.</source>
        <translation>不支持此录制尺寸。请选择 1080p 后重试。</translation>
    </message>
    <message>
        <source>No video frames were captured. Check Screen Recording access and try again.</source>
        <translation>未捕获到任何视频帧。请检查屏幕录制权限后重试。</translation>
    </message>
    <message>
        <source>Your temporary recording is kept at:</source>
        <translation>你的临时录制文件保存在：</translation>
    </message>
    <message>
        <source>Could not encode the screenshot.</source>
        <translation>无法编码截图。</translation>
    </message>
    <message>
        <source>The screenshot is kept in recovery storage. Use Save As to choose another folder.</source>
        <translation>截图已保存在恢复存储中。请使用“另存为”选择其他文件夹。</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>遮盖</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭头</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>水印</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>荧光笔</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>马赛克</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Batch delete</source>
        <translation>批量删除</translation>
    </message>
    <message>
        <source>Worktrees and branches</source>
        <translation>工作树和分支</translation>
    </message>
    <message>
        <source>Local worktrees</source>
        <translation>本地工作树</translation>
    </message>
    <message>
        <source>Local branches</source>
        <translation>本地分支</translation>
    </message>
    <message>
        <source>Project total includes shared Git data and all local worktrees.</source>
        <translation>项目总计包括共享的 Git 数据和所有本地工作树。</translation>
    </message>
    <message>
        <source>Also delete associated branches</source>
        <translation>同时删除关联的分支</translation>
    </message>
    <message>
        <source>Also delete associated merged branches</source>
        <translation>同时删除关联的已合并分支</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>删除所选</translation>
    </message>
    <message>
        <source>The listed worktree folders and local branches will be deleted.</source>
        <translation>列出的工作树文件夹和本地分支将被删除。</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>已锁定</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Choose a remote parent folder</source>
        <translation>选择远程父文件夹</translation>
    </message>
    <message>
        <source>Add a remote repository folder</source>
        <translation>添加远程仓库文件夹</translation>
    </message>
    <message>
        <source>Full path or ~</source>
        <translation>完整路径或 ~</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>前往</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上一级</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主目录</translation>
    </message>
    <message>
        <source>Choose this folder</source>
        <translation>选择此文件夹</translation>
    </message>
    <message>
        <source>Add this folder</source>
        <translation>添加此文件夹</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>网页</translation>
    </message>
    <message>
        <source>Torrent</source>
        <translation>种子</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>剪贴板</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>以后再说</translation>
    </message>
    <message>
        <source>Fetching torrent metadata…</source>
        <translation>正在获取种子元数据…</translation>
    </message>
    <message>
        <source>Waiting for peers…</source>
        <translation>正在等待对等端…</translation>
    </message>
    <message>
        <source>Stop Seeding</source>
        <translation>停止做种</translation>
    </message>
    <message>
        <source>Scan Mac</source>
        <translation>扫描电脑</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>选择文件…</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>未选择文件</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>Field type</source>
        <translation>字段类型</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Binary File</source>
        <translation>二进制文件</translation>
    </message>
    <message>
        <source>Body type</source>
        <translation>正文类型</translation>
    </message>
    <message>
        <source>Beautify</source>
        <translation>美化</translation>
    </message>
    <message>
        <source>This request doesn&apos;t send a body.</source>
        <translation>此请求不发送正文。</translation>
    </message>
    <message>
        <source>Request body</source>
        <translation>请求正文</translation>
    </message>
    <message>
        <source>Add Field</source>
        <translation>添加字段</translation>
    </message>
    <message>
        <source>The file is sent as the request body.</source>
        <translation>该文件将作为请求正文发送。</translation>
    </message>
    <message>
        <source>Copy Field Name</source>
        <translation>拷贝字段名称</translation>
    </message>
    <message>
        <source>Operation name</source>
        <translation>操作名称</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>可选</translation>
    </message>
    <message>
        <source>GraphQL query</source>
        <translation>GraphQL 查询</translation>
    </message>
    <message>
        <source>GraphQL variables</source>
        <translation>GraphQL 变量</translation>
    </message>
    <message>
        <source>Variables are sent as a JSON object.</source>
        <translation>变量以 JSON 对象发送。</translation>
    </message>
    <message>
        <source>GraphQL variables must be a JSON object.</source>
        <translation>GraphQL 变量必须是 JSON 对象。</translation>
    </message>
    <message>
        <source>Fetch Schema</source>
        <translation>获取架构</translation>
    </message>
    <message>
        <source>Filter fields</source>
        <translation>过滤字段</translation>
    </message>
    <message>
        <source>Fetch the schema with an introspection query to browse its queries and mutations.</source>
        <translation>使用内省查询获取架构，以浏览其查询和变更。</translation>
    </message>
    <message>
        <source>Fetching…</source>
        <translation>正在获取…</translation>
    </message>
    <message>
        <source>%@ types</source>
        <translation>%@ 个类型</translation>
    </message>
    <message>
        <source>Queries</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Mutations</source>
        <translation>变更</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>订阅</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>变量</translation>
    </message>
    <message>
        <source>Schema</source>
        <translation>架构</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>元数据</translation>
    </message>
    <message>
        <source>Service Definition</source>
        <translation>服务定义</translation>
    </message>
    <message>
        <source>Add Parameter</source>
        <translation>添加参数</translation>
    </message>
    <message>
        <source>Remove parameter %@</source>
        <translation>移除参数 %@</translation>
    </message>
    <message>
        <source>Remove header %@</source>
        <translation>移除标头 %@</translation>
    </message>
    <message>
        <source>Remove field %@</source>
        <translation>移除字段 %@</translation>
    </message>
    <message>
        <source>Remove variable %@</source>
        <translation>移除变量 %@</translation>
    </message>
    <message>
        <source>Remove key %@</source>
        <translation>移除键 %@</translation>
    </message>
    <message>
        <source>Remove row %@</source>
        <translation>移除第 %@ 行</translation>
    </message>
    <message>
        <source>Add Header</source>
        <translation>添加标头</translation>
    </message>
    <message>
        <source>Pretty</source>
        <translation>格式化</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>存储…</translation>
    </message>
    <message>
        <source>The server returned GraphQL errors.</source>
        <translation>服务器返回了 GraphQL 错误。</translation>
    </message>
    <message>
        <source>Response body</source>
        <translation>响应正文</translation>
    </message>
    <message>
        <source>Formatting…</source>
        <translation>正在格式化…</translation>
    </message>
    <message>
        <source>The response has no body.</source>
        <translation>此响应没有正文。</translation>
    </message>
    <message>
        <source>Binary data is shown as a hex preview. Save the response to keep the full body.</source>
        <translation>二进制数据以十六进制预览显示。存储响应以保留完整正文。</translation>
    </message>
    <message>
        <source>Only the first 2 MB is shown. Save the response to keep the full body.</source>
        <translation>仅显示前 2 MB。存储响应以保留完整正文。</translation>
    </message>
    <message>
        <source>GraphQL errors: %@</source>
        <translation>GraphQL 错误：%@</translation>
    </message>
    <message>
        <source>The response couldn&apos;t be saved.</source>
        <translation>无法存储响应。</translation>
    </message>
    <message>
        <source>grpcurl isn&apos;t installed</source>
        <translation>未安装 grpcurl</translation>
    </message>
    <message>
        <source>gRPC requests run through the grpcurl command-line tool. Install it with Homebrew, then check again.</source>
        <translation>gRPC 请求通过 grpcurl 命令行工具运行。Debian 没有它的软件包：请用 Go（golang-go 软件包）安装，然后重新检查。</translation>
    </message>
    <message>
        <source>brew install grpcurl</source>
        <translation>go install github.com/fullstorydev/grpcurl/cmd/grpcurl@latest</translation>
    </message>
    <message>
        <source>Brimvale looks in /opt/homebrew/bin, /usr/local/bin, ~/go/bin and your PATH.</source>
        <translation>Brimvale 会在 /opt/homebrew/bin、/usr/local/bin、$GOBIN、$GOPATH/bin、~/go/bin 和你的 PATH 中查找。</translation>
    </message>
    <message>
        <source>Methods</source>
        <translation>方法</translation>
    </message>
    <message>
        <source>Load Services</source>
        <translation>加载服务</translation>
    </message>
    <message>
        <source>Reload Services</source>
        <translation>重新载入服务</translation>
    </message>
    <message>
        <source>package.Service/Method</source>
        <translation>package.Service/Method</translation>
    </message>
    <message>
        <source>Use Template</source>
        <translation>使用模板</translation>
    </message>
    <message>
        <source>Request message</source>
        <translation>请求消息</translation>
    </message>
    <message>
        <source>The request message is JSON. For client streaming, enter one JSON object per message.</source>
        <translation>请求消息为 JSON。客户端流式调用时，每条消息输入一个 JSON 对象。</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t describe the method.</source>
        <translation>grpcurl 无法描述该方法。</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>Server Reflection</source>
        <translation>服务器反射</translation>
    </message>
    <message>
        <source>Proto Files</source>
        <translation>Proto 文件</translation>
    </message>
    <message>
        <source>Proto files</source>
        <translation>Proto 文件</translation>
    </message>
    <message>
        <source>Import paths</source>
        <translation>导入路径</translation>
    </message>
    <message>
        <source>Add Proto Files…</source>
        <translation>添加 Proto 文件…</translation>
    </message>
    <message>
        <source>Add Import Path…</source>
        <translation>添加导入路径…</translation>
    </message>
    <message>
        <source>Proto files are resolved against the import paths. Listing services doesn&apos;t need a server.</source>
        <translation>Proto 文件按导入路径解析。列出服务不需要服务器。</translation>
    </message>
    <message>
        <source>Services are discovered from the server&apos;s reflection API.</source>
        <translation>服务通过服务器的反射 API 发现。</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t list the services.</source>
        <translation>grpcurl 无法列出服务。</translation>
    </message>
    <message>
        <source>Definition</source>
        <translation>定义</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>键</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>响应</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Invoke a method to see the response.</source>
        <translation>调用方法以查看响应。</translation>
    </message>
    <message>
        <source>Press ⌘↩ to invoke.</source>
        <translation>按 Ctrl+Enter 调用。</translation>
    </message>
    <message>
        <source>The call returned no messages.</source>
        <translation>调用未返回任何消息。</translation>
    </message>
    <message>
        <source>No response headers</source>
        <translation>没有响应标头</translation>
    </message>
    <message>
        <source>No trailers</source>
        <translation>没有尾部元数据</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Trailers</source>
        <translation>尾部元数据</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>The call failed with a gRPC error.</source>
        <translation>调用因 gRPC 错误而失败。</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t complete the call.</source>
        <translation>grpcurl 无法完成调用。</translation>
    </message>
    <message>
        <source>Waiting for the response…</source>
        <translation>正在等待响应…</translation>
    </message>
    <message>
        <source>Receiving…</source>
        <translation>正在接收…</translation>
    </message>
    <message>
        <source>Message %lld</source>
        <translation>消息 %lld</translation>
    </message>
    <message>
        <source>Switch disk</source>
        <translation>切换磁盘</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>重新扫描</translation>
    </message>
    <message>
        <source>Choose a disk to analyze</source>
        <translation>选择要分析的磁盘</translation>
    </message>
    <message>
        <source>Scan %@</source>
        <translation>扫描 %@</translation>
    </message>
    <message>
        <source>Select a disk</source>
        <translation>选择磁盘</translation>
    </message>
    <message>
        <source>Scanning %@…</source>
        <translation>正在扫描 %@…</translation>
    </message>
    <message>
        <source>Items scanned · %lld</source>
        <translation>已扫描项目 · %lld</translation>
    </message>
    <message>
        <source>%@ is connected again.</source>
        <translation>%@ 已重新连接。</translation>
    </message>
    <message>
        <source>%@ was disconnected.</source>
        <translation>%@ 已断开连接。</translation>
    </message>
    <message>
        <source>Scan incomplete</source>
        <translation>扫描未完成</translation>
    </message>
    <message>
        <source>Reconnect this disk to scan again, or choose another disk.</source>
        <translation>重新连接此磁盘以再次扫描，或选择其他磁盘。</translation>
    </message>
    <message>
        <source>Notification settings</source>
        <translation>通知设置</translation>
    </message>
    <message>
        <source>This desktop has no notification settings to open.</source>
        <translation>此桌面没有可打开的通知设置。</translation>
    </message>
    <message>
        <source>Send a request to see the response.</source>
        <translation>发送请求以查看响应。</translation>
    </message>
    <message>
        <source>The request was not redirected.</source>
        <translation>请求未被重定向。</translation>
    </message>
    <message>
        <source>Redirects are not followed for this request.</source>
        <translation>此请求不跟随重定向。</translation>
    </message>
    <message>
        <source>Choose a file</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Select a file in the working tree to view or edit it.</source>
        <translation>在工作树中选择一个文件以查看或编辑。</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>文件信息</translation>
    </message>
    <message>
        <source>Copy Draft</source>
        <translation>拷贝草稿</translation>
    </message>
    <message>
        <source>Reload from Disk</source>
        <translation>从磁盘重新载入</translation>
    </message>
    <message>
        <source>View Changes</source>
        <translation>查看更改</translation>
    </message>
    <message>
        <source>Return to Git Workspace</source>
        <translation>返回 Git 工作区</translation>
    </message>
    <message>
        <source>Pop Out</source>
        <translation>弹出到窗口</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>未保存的更改</translation>
    </message>
    <message>
        <source>Saved to %@</source>
        <translation>已保存到 %@</translation>
    </message>
    <message>
        <source>Working tree file</source>
        <translation>工作树文件</translation>
    </message>
    <message>
        <source>Reload file from disk?</source>
        <translation>要从磁盘重新载入文件吗？</translation>
    </message>
    <message>
        <source>Reloading replaces this draft with the version currently on disk. You can copy the draft before reloading.</source>
        <translation>重新载入会用磁盘上的当前版本替换此草稿。你可以在重新载入前拷贝草稿。</translation>
    </message>
    <message>
        <source>Discard Draft and Reload</source>
        <translation>丢弃草稿并重新载入</translation>
    </message>
    <message>
        <source>Working tree files</source>
        <translation>工作树文件</translation>
    </message>
    <message>
        <source>Refresh files</source>
        <translation>刷新文件</translation>
    </message>
    <message>
        <source>Open files in</source>
        <translation>打开文件于</translation>
    </message>
    <message>
        <source>Git workspace</source>
        <translation>Git 工作区</translation>
    </message>
    <message>
        <source>Separate window</source>
        <translation>单独窗口</translation>
    </message>
    <message>
        <source>Show Git-ignored items</source>
        <translation>显示 Git 忽略的项目</translation>
    </message>
    <message>
        <source>File open in separate window</source>
        <translation>文件已在单独窗口中打开</translation>
    </message>
    <message>
        <source>Bring Window Forward</source>
        <translation>将窗口移到前面</translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation>已忽略</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Load More</source>
        <translation>载入更多</translation>
    </message>
    <message>
        <source>The file has unsaved changes.</source>
        <translation>文件有未保存的更改。</translation>
    </message>
    <message>
        <source>Discard Draft</source>
        <translation>丢弃草稿</translation>
    </message>
    <message>
        <source>Save and Continue</source>
        <translation>保存并继续</translation>
    </message>
    <message>
        <source>Remote connection ended. Draft for %@ retained.</source>
        <translation>远程连接已结束。已保留 %@ 的草稿。</translation>
    </message>
    <message>
        <source>The file is no longer editable. Your draft is still available.</source>
        <translation>该文件已无法编辑。你的草稿仍然保留。</translation>
    </message>
    <message>
        <source>Repository files are limited to 48 KiB of UTF-8 text.</source>
        <translation>仓库文件限制为 48 KiB 的 UTF-8 文本。</translation>
    </message>
    <message>
        <source>The file or branch changed on disk. Your draft is still available.</source>
        <translation>磁盘上的文件或分支已更改。你的草稿仍然保留。</translation>
    </message>
    <message>
        <source>Ignored files are available as file information only.</source>
        <translation>已忽略的文件仅提供文件信息。</translation>
    </message>
    <message>
        <source>This file exceeds the 48 KiB editor limit.</source>
        <translation>此文件超出编辑器 48 KiB 的限制。</translation>
    </message>
    <message>
        <source>Symbolic links cannot be opened in the file editor.</source>
        <translation>符号链接无法在文件编辑器中打开。</translation>
    </message>
    <message>
        <source>Open this nested repository separately.</source>
        <translation>请单独打开此嵌套仓库。</translation>
    </message>
    <message>
        <source>Only UTF-8 text with consistent line endings can be edited.</source>
        <translation>只能编辑行尾一致的 UTF-8 文本。</translation>
    </message>
    <message>
        <source>This file cannot be opened in the editor.</source>
        <translation>此文件无法在编辑器中打开。</translation>
    </message>
    <message>
        <source>Update Brimvale on both computers to edit repository files.</source>
        <translation>请在两台电脑上更新 Brimvale 以编辑仓库文件。</translation>
    </message>
    <message>
        <source>Move Earlier</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move Later</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Merge PDFs</source>
        <translation>合并 PDF</translation>
    </message>
    <message>
        <source>Files are added in the order shown.</source>
        <translation>文件将按显示的顺序添加。</translation>
    </message>
    <message>
        <source>Add PDFs…</source>
        <translation>添加 PDF…</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>合并</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Edit, annotate, sign, and organize PDFs.</source>
        <translation>编辑、批注、签署和整理 PDF。</translation>
    </message>
    <message>
        <source>Drop PDF files here</source>
        <translation>将 PDF 文件拖放到此处</translation>
    </message>
    <message>
        <source>Merge PDFs…</source>
        <translation>合并 PDF…</translation>
    </message>
    <message>
        <source>The compressed PDF could not be written.</source>
        <translation>无法写入压缩后的 PDF。</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>Smaller File</source>
        <translation>更小文件</translation>
    </message>
    <message>
        <source>This PDF is already compact at this quality.</source>
        <translation>此 PDF 在该质量下已经很紧凑。</translation>
    </message>
    <message>
        <source>Reduce File Size</source>
        <translation>减小文件大小</translation>
    </message>
    <message>
        <source>Image quality</source>
        <translation>图像质量</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Compressed size</source>
        <translation>压缩后大小</translation>
    </message>
    <message>
        <source>Save Copy…</source>
        <translation>存储副本…</translation>
    </message>
    <message>
        <source>Compress PDF</source>
        <translation>压缩 PDF</translation>
    </message>
    <message>
        <source>This PDF is signed. Saving a change invalidates its signatures.</source>
        <translation>此 PDF 已签名。存储更改会使其签名失效。</translation>
    </message>
    <message>
        <source>Change Anyway</source>
        <translation>仍然更改</translation>
    </message>
    <message>
        <source>Other items</source>
        <translation>其他项目</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Current folder</source>
        <translation>当前文件夹</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>移到废纸篓</translation>
    </message>
    <message>
        <source>Move selected items to Trash?</source>
        <translation>将所选项目移到废纸篓？</translation>
    </message>
    <message>
        <source>Some items could not be moved to Trash</source>
        <translation>部分项目无法移到废纸篓</translation>
    </message>
    <message>
        <source>Analyzed %@</source>
        <translation>已分析 %@</translation>
    </message>
    <message>
        <source>Moving items to Trash…</source>
        <translation>正在将项目移到废纸篓…</translation>
    </message>
    <message>
        <source>No measured space in this folder</source>
        <translation>此文件夹中没有可计量的空间</translation>
    </message>
    <message>
        <source>Display %u</source>
        <translation>显示器 %u</translation>
    </message>
    <message>
        <source>macOS could not configure the displays (error %d).</source>
        <translation>显示服务器无法配置显示器（错误 %d）。</translation>
    </message>
    <message>
        <source>The displays changed. Review the refreshed layout and try again.</source>
        <translation>显示器已变化。请检查刷新后的布局，然后重试。</translation>
    </message>
    <message>
        <source>macOS reported a different mirror layout. Review the current displays.</source>
        <translation>显示服务器报告了不同的镜像布局。请检查当前显示器。</translation>
    </message>
    <message>
        <source>Auto detect</source>
        <translation>自动检测</translation>
    </message>
    <message>
        <source>Text, across languages.</source>
        <translation>跨越语言的文字。</translation>
    </message>
    <message>
        <source>Source language</source>
        <translation>源语言</translation>
    </message>
    <message>
        <source>Target language</source>
        <translation>目标语言</translation>
    </message>
    <message>
        <source>Enter or paste text to translate…</source>
        <translation>输入或粘贴要翻译的文本…</translation>
    </message>
    <message>
        <source>⌘ Return</source>
        <translation>Ctrl+回车键</translation>
    </message>
    <message>
        <source>Your translation appears here.</source>
        <translation>译文将显示在这里。</translation>
    </message>
    <message>
        <source>Translating…</source>
        <translation>正在翻译…</translation>
    </message>
    <message>
        <source>Rizuv-Uvidirivi · Public demo</source>
        <translation>Rizuv-Uvidirivi · 公开演示</translation>
    </message>
    <message>
        <source>Swap languages</source>
        <translation>互换语言</translation>
    </message>
    <message>
        <source>Enter more text or choose a source language to swap.</source>
        <translation>请输入更多文本或选择源语言后再互换。</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>翻译</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已拷贝</translation>
    </message>
    <message>
        <source>The translation request failed. Check your connection and try again.</source>
        <translation>翻译请求失败。请检查网络连接后重试。</translation>
    </message>
    <message>
        <source>The translation could not be copied. Please try again.</source>
        <translation>无法拷贝译文。请重试。</translation>
    </message>
    <message>
        <source>Choose a supported source and target language.</source>
        <translation>请选择受支持的源语言和目标语言。</translation>
    </message>
    <message>
        <source>The translation server is busy. Please wait a moment and try again.</source>
        <translation>翻译服务器繁忙。请稍候再试。</translation>
    </message>
    <message>
        <source>The translation server is unavailable. Please try again later.</source>
        <translation>翻译服务器不可用。请稍后再试。</translation>
    </message>
    <message>
        <source>The translation request was rejected. Please try again later.</source>
        <translation>翻译请求被拒绝。请稍后再试。</translation>
    </message>
    <message>
        <source>The server did not return a translation. Please try again.</source>
        <translation>服务器未返回译文。请重试。</translation>
    </message>
    <message>
        <source>The translation exceeded the response limit. Try translating a shorter passage.</source>
        <translation>译文超出了响应长度限制。请尝试翻译较短的段落。</translation>
    </message>
    <message>
        <source>The file couldn&apos;t be saved because a file with the same name already exists.</source>
        <translation>无法存储该文件，因为已有同名文件。</translation>
    </message>
    <message>
        <source>Finish the current selection first.</source>
        <translation>请先完成当前的选择。</translation>
    </message>
    <message>
        <source>No display is available for capture.</source>
        <translation>没有可供截取的显示器。</translation>
    </message>
    <message>
        <source>Select a window</source>
        <translation>选择一个窗口</translation>
    </message>
    <message>
        <source>Click to capture · Esc to cancel</source>
        <translation>点按以截取 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Click a display to capture · Esc to cancel</source>
        <translation>点按一个显示器以截取 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Drag to select an area · Esc to cancel</source>
        <translation>拖移以选择区域 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Release to capture · Esc to cancel</source>
        <translation>松开以截取 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Return to capture · Esc to cancel</source>
        <translation>按回车键截取 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>截取</translation>
    </message>
    <message>
        <source>Virtual desktop</source>
        <translation>虚拟桌面</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <source>App Split</source>
        <translation>App 分栏</translation>
    </message>
    <message>
        <source>Could not prepare the video export.</source>
        <translation>无法准备视频导出。</translation>
    </message>
    <message>
        <source>Video encoding failed.</source>
        <translation>视频编码失败。</translation>
    </message>
    <message>
        <source>Audio encoding failed.</source>
        <translation>音频编码失败。</translation>
    </message>
    <message>
        <source>Could not configure an audio track.</source>
        <translation>无法配置音轨。</translation>
    </message>
    <message>
        <source>The microphone disconnected. Screen recording continues without microphone audio.</source>
        <translation>麦克风已断开。屏幕录制将在没有麦克风音频的情况下继续。</translation>
    </message>
    <message>
        <source>This computer can receive control, but sending its keyboard and mouse to the other computer is not available in this version.</source>
        <translation>这台电脑可以接受控制，但此版本尚不能把它的键盘和鼠标发送到另一台电脑。</translation>
    </message>
    <message>
        <source>Could not authenticate the Bluetooth input channel.</source>
        <translation>无法验证输入通道。</translation>
    </message>
    <message>
        <source>Couldn’t pair. Check the code and try again.</source>
        <translation>无法配对。请检查代码后重试。</translation>
    </message>
    <message>
        <source>Bluetooth disconnected before the code could be checked. Try again.</source>
        <translation>在检查代码之前连接已断开。请重试。</translation>
    </message>
    <message>
        <source>The Bluetooth connection to the other Mac closed.</source>
        <translation>与另一台电脑的连接已关闭。</translation>
    </message>
    <message>
        <source>The other Mac sent an unexpected input message.</source>
        <translation>另一台电脑发送了意外的输入消息。</translation>
    </message>
    <message>
        <source>The other Mac stopped responding.</source>
        <translation>另一台电脑已停止响应。</translation>
    </message>
    <message>
        <source>Bluetooth pairing timed out. Check both Macs and try again.</source>
        <translation>配对超时。请检查两台电脑后重试。</translation>
    </message>
    <message>
        <source>The connection fell behind. Control returned to this Mac.</source>
        <translation>连接跟不上。控制已返回这台电脑。</translation>
    </message>
    <message>
        <source>Could not start Bluetooth sharing on this Mac.</source>
        <translation>无法在这台电脑上开始输入共享。</translation>
    </message>
    <message>
        <source>The selected Mac is no longer available.</source>
        <translation>所选电脑已不可用。</translation>
    </message>
    <message>
        <source>Could not connect over Bluetooth. Choose Receive Control on the other Mac and try again.</source>
        <translation>无法连接。请在另一台电脑上选择“接受控制”后重试。</translation>
    </message>
    <message>
        <source>Nearby Mac</source>
        <translation>附近的电脑</translation>
    </message>
    <message>
        <source>left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>bottom</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Too many pairing attempts. Wait one minute and try again.</source>
        <translation>配对尝试次数过多。请等待一分钟后重试。</translation>
    </message>
    <message>
        <source>On the other Mac, select this Mac and enter the 5-character code below.</source>
        <translation>在另一台电脑上选择这台电脑，并输入下面的 5 位代码。</translation>
    </message>
    <message>
        <source>Input sharing ended because a required permission was turned off.</source>
        <translation>由于所需权限被关闭，输入共享已结束。</translation>
    </message>
    <message>
        <source>Bluetooth access is restricted on this Mac.</source>
        <translation>这台电脑上输入共享的网络访问受到限制。</translation>
    </message>
    <message>
        <source>Allow control access on this Mac to show its pairing code.</source>
        <translation>请在这台电脑上允许控制访问以显示配对代码。</translation>
    </message>
    <message>
        <source>Allow Bluetooth in the macOS prompt to find or be found by the other Mac.</source>
        <translation>请允许网络访问，以便查找另一台电脑或被其找到。</translation>
    </message>
    <message>
        <source>Starting Bluetooth sharing…</source>
        <translation>正在开始输入共享…</translation>
    </message>
    <message>
        <source>Couldn’t load the Bluetooth pairing code from Keychain.</source>
        <translation>无法从密钥环载入配对代码。</translation>
    </message>
    <message>
        <source>Looking for nearby Macs… Choose Receive Control on the other Mac.</source>
        <translation>正在查找附近的电脑… 请在另一台电脑上选择“接受控制”。</translation>
    </message>
    <message>
        <source>Input sharing ended because this Mac went to sleep or became inactive.</source>
        <translation>由于这台电脑进入睡眠或变为非活动状态，输入共享已结束。</translation>
    </message>
    <message>
        <source>Select a Mac that is waiting to receive control.</source>
        <translation>请选择一台正在等待接受控制的电脑。</translation>
    </message>
    <message>
        <source>Enter the pairing code shown on the other Mac.</source>
        <translation>请输入另一台电脑上显示的配对代码。</translation>
    </message>
    <message>
        <source>This 10-character code is for an older version, which pairs without protecting the code against guessing. Pair with it only if the other computer cannot be updated.</source>
        <translation>这个 10 位代码用于旧版本，其配对方式不能防止代码被猜测。只有在另一台电脑无法更新时才使用它配对。</translation>
    </message>
    <message>
        <source>Pairing with %@…</source>
        <translation>正在与“%@”配对…</translation>
    </message>
    <message>
        <source>Controller connected. Waiting for it to start sharing input.</source>
        <translation>控制方已连接。正在等待其开始共享输入。</translation>
    </message>
    <message>
        <source>Couldn’t save the new pairing code in Keychain.</source>
        <translation>无法将新的配对代码存入密钥环。</translation>
    </message>
    <message>
        <source>Waiting for a display on the other Mac.</source>
        <translation>正在等待另一台电脑的显示器。</translation>
    </message>
    <message>
        <source>Move past the %@ edge of this Mac to control the other Mac, or use a screen shortcut.</source>
        <translation>将指针移过这台电脑的%@边缘即可控制另一台电脑，也可以使用屏幕快捷键。</translation>
    </message>
    <message>
        <source>Accessibility access is needed to receive control.</source>
        <translation>接受控制需要发送键盘和指针输入的权限。</translation>
    </message>
    <message>
        <source>Receiving keyboard and pointer input. Disconnect to end sharing.</source>
        <translation>正在接收键盘和指针输入。断开连接即可结束共享。</translation>
    </message>
    <message>
        <source>Control has returned to the other Mac. The connection is still open.</source>
        <translation>控制已返回另一台电脑。连接仍然保持。</translation>
    </message>
    <message>
        <source>Other Mac</source>
        <translation>另一台电脑</translation>
    </message>
    <message>
        <source>Brimvale needs permission to share input on this Mac.</source>
        <translation>Brimvale 需要权限才能在这台电脑上共享输入。</translation>
    </message>
    <message>
        <source>Input sharing needs the local network to find the other computer. Check that this computer is connected, then try again.</source>
        <translation>输入共享需要通过局域网查找另一台电脑。请检查这台电脑是否已连接网络，然后重试。</translation>
    </message>
    <message>
        <source>Input sharing needs an X11 desktop with the XTest and XInput extensions to read and post keyboard and pointer input. Sign in to an X11 session, then try again.</source>
        <translation>输入共享需要带有 XTest 和 XInput 扩展的 X11 桌面来读取和发送键盘与指针输入。请登录 X11 会话后重试。</translation>
    </message>
    <message>
        <source>Use this keyboard and mouse on the other Mac.</source>
        <translation>在另一台电脑上使用这套键盘和鼠标。</translation>
    </message>
    <message>
        <source>Receive Control</source>
        <translation>接受控制</translation>
    </message>
    <message>
        <source>Let the other Mac control this one.</source>
        <translation>让另一台电脑控制这台电脑。</translation>
    </message>
    <message>
        <source>Pairing code</source>
        <translation>配对代码</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>拷贝代码</translation>
    </message>
    <message>
        <source>Change Pairing Code</source>
        <translation>更改配对代码</translation>
    </message>
    <message>
        <source>Mac to control</source>
        <translation>要控制的电脑</translation>
    </message>
    <message>
        <source>Pair with Older Version</source>
        <translation>与旧版本配对</translation>
    </message>
    <message>
        <source>Enable Edge Switching</source>
        <translation>启用边缘切换</translation>
    </message>
    <message>
        <source>Bluetooth permission needed</source>
        <translation>需要网络访问</translation>
    </message>
    <message>
        <source>Pairing code unavailable</source>
        <translation>配对代码不可用</translation>
    </message>
    <message>
        <source>Control access needed</source>
        <translation>需要控制访问</translation>
    </message>
    <message>
        <source>Waiting to pair</source>
        <translation>等待配对</translation>
    </message>
    <message>
        <source>Searching for Macs</source>
        <translation>正在搜索电脑</translation>
    </message>
    <message>
        <source>Pairing…</source>
        <translation>正在配对…</translation>
    </message>
    <message>
        <source>Waiting for Macs…</source>
        <translation>正在等待电脑…</translation>
    </message>
    <message>
        <source>Choose a folder, not a file or link.</source>
        <translation>请选择文件夹，而不是文件或链接。</translation>
    </message>
    <message>
        <source>Added folders</source>
        <translation>已添加的文件夹</translation>
    </message>
    <message>
        <source>Add a folder to offer it beside the shared folders.</source>
        <translation>添加文件夹，即可与共享文件夹一起提供。</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>添加文件夹…</translation>
    </message>
    <message>
        <source>Add a folder</source>
        <translation>添加文件夹</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>移除 %1</translation>
    </message>
    <message>
        <source>Access unavailable. Add this folder again in Files.</source>
        <translation>无法访问。请在“文件”中重新添加此文件夹。</translation>
    </message>
    <message>
        <source>External Display %@</source>
        <translation>外接显示器 %@</translation>
    </message>
    <message>
        <source>The connection to %@ changed. Refresh the monitors and try again.</source>
        <translation>与 %@ 的连接已改变。请刷新显示器后重试。</translation>
    </message>
    <message>
        <source>Could not send an input command to %@. Check that the monitor and connection support DDC/CI.</source>
        <translation>无法向 %@ 发送输入命令。请检查显示器和连接是否支持 DDC/CI。</translation>
    </message>
    <message>
        <source>%@ still reports input %@. Check its cable and input code.</source>
        <translation>%@ 仍报告输入 %@。请检查其线缆和输入代码。</translation>
    </message>
    <message>
        <source>No request headers were recorded.</source>
        <translation>未记录请求头。</translation>
    </message>
    <message>
        <source>No headers</source>
        <translation>没有标头</translation>
    </message>
    <message>
        <source>The page could not be saved.</source>
        <translation>无法保存网页。</translation>
    </message>
    <message>
        <source>Download as Torrent</source>
        <translation>作为种子下载</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>文稿</translation>
    </message>
    <message>
        <source>Archives</source>
        <translation>归档</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Filter by name or extension, e.g. .pdf</source>
        <translation>按名称或扩展名过滤，例如 .pdf</translation>
    </message>
    <message>
        <source>Save Page HTML</source>
        <translation>保存网页 HTML</translation>
    </message>
    <message>
        <source>Choose Files from Page</source>
        <translation>从网页选择文件</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Select None</source>
        <translation>全不选</translation>
    </message>
    <message>
        <source>No downloadable files were found on this page. You can still save the page or try the video extractor.</source>
        <translation>此网页上未找到可下载的文件。你仍可以保存网页或尝试视频提取器。</translation>
    </message>
    <message>
        <source>Use Video Extractor</source>
        <translation>使用视频提取器</translation>
    </message>
    <message>
        <source>%d of %d selected</source>
        <translation>已选择 %d 个（共 %d 个）</translation>
    </message>
    <message>
        <source>Download %d</source>
        <translation>下载 %d 个</translation>
    </message>
    <message>
        <source>Add Torrent File…</source>
        <translation>添加种子文件…</translation>
    </message>
    <message>
        <source>Torrent Files</source>
        <translation>种子文件</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>所有文件</translation>
    </message>
    <message>
        <source>Only .torrent files can be dropped here. Drop web links to download them.</source>
        <translation>只能将 .torrent 文件拖到这里。拖入网页链接即可下载。</translation>
    </message>
    <message>
        <source>cURL command</source>
        <translation>cURL 命令</translation>
    </message>
    <message>
        <source>Input change confirmed on %@.</source>
        <translation>%@ 已确认输入切换。</translation>
    </message>
    <message>
        <source>Command sent. %@ has not confirmed the new input.</source>
        <translation>命令已发送。%@ 尚未确认新的输入。</translation>
    </message>
    <message>
        <source>Shortcut is already in use.</source>
        <translation>快捷键已被占用。</translation>
    </message>
    <message>
        <source>Record shortcut</source>
        <translation>录制快捷键</translation>
    </message>
    <message>
        <source>Use a modifier key</source>
        <translation>请使用修饰键</translation>
    </message>
    <message>
        <source>Press shortcut…</source>
        <translation>请按下快捷键…</translation>
    </message>
    <message>
        <source>Recording shortcut</source>
        <translation>正在录制快捷键</translation>
    </message>
    <message>
        <source>The recorded window or display is no longer available. Saving the recording.</source>
        <translation>录制的窗口或显示器已不可用。正在保存录制内容。</translation>
    </message>
    <message>
        <source>Display Settings…</source>
        <translation>显示器设置…</translation>
    </message>
    <message>
        <source>Checking displays…</source>
        <translation>正在检查显示器…</translation>
    </message>
    <message>
        <source>Connect a second display</source>
        <translation>请连接第二台显示器</translation>
    </message>
    <message>
        <source>Mirror from</source>
        <translation>镜像来源</translation>
    </message>
    <message>
        <source>Per-display mirroring</source>
        <translation>按显示器镜像</translation>
    </message>
    <message>
        <source>Checking current input…</source>
        <translation>正在检查当前输入…</translation>
    </message>
    <message>
        <source>No reachable external monitors.</source>
        <translation>没有可连接的外接显示器。</translation>
    </message>
    <message>
        <source>Input switching unsupported</source>
        <translation>不支持切换输入</translation>
    </message>
    <message>
        <source>Current input unavailable</source>
        <translation>当前输入不可用</translation>
    </message>
    <message>
        <source>Switch %@ to %@</source>
        <translation>将 %@ 切换到 %@</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>自定…</translation>
    </message>
    <message>
        <source>Enter a custom input code for %@</source>
        <translation>为 %@ 输入自定输入代码</translation>
    </message>
    <message>
        <source>Display Mirroring</source>
        <translation>显示器镜像</translation>
    </message>
    <message>
        <source>Monitor Inputs</source>
        <translation>显示器输入</translation>
    </message>
    <message>
        <source>%@ and %@</source>
        <translation>%@和%@</translation>
    </message>
    <message>
        <source>%@, %@</source>
        <translation>%@、%@</translation>
    </message>
    <message>
        <source>%@, and %@</source>
        <translation>%@和%@</translation>
    </message>
    <message>
        <source>Use separate desktops</source>
        <translation>使用独立桌面</translation>
    </message>
    <message>
        <source>Both show the desktop from %@</source>
        <translation>两者都显示 %@ 的桌面</translation>
    </message>
    <message>
        <source>Own desktop</source>
        <translation>自己的桌面</translation>
    </message>
    <message>
        <source>Picture from %@</source>
        <translation>来自 %@ 的画面</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <translation>显示模式</translation>
    </message>
    <message>
        <source>Extend</source>
        <translation>扩展</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>镜像</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定</translation>
    </message>
    <message>
        <source>No online displays found.</source>
        <translation>未找到在线的显示器。</translation>
    </message>
    <message>
        <source>Connect a second display to set up mirroring.</source>
        <translation>连接第二台显示器即可设置镜像。</translation>
    </message>
    <message>
        <source>%@ each show a separate desktop.</source>
        <translation>%@各自显示独立的桌面。</translation>
    </message>
    <message>
        <source>Picture source</source>
        <translation>画面来源</translation>
    </message>
    <message>
        <source>Mirrors to</source>
        <translation>镜像到</translation>
    </message>
    <message>
        <source>Screen content</source>
        <translation>屏幕内容</translation>
    </message>
    <message>
        <source>Screen content for %@</source>
        <translation>%@ 的屏幕内容</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Dual Displays</source>
        <translation>双显示器</translation>
    </message>
    <message>
        <source>Enter the monitor’s input code in decimal or hexadecimal, for example 27 or 0x1B.</source>
        <translation>输入显示器的输入代码（十进制或十六进制），例如 27 或 0x1B。</translation>
    </message>
    <message>
        <source>Input code</source>
        <translation>输入代码</translation>
    </message>
    <message>
        <source>Switch input</source>
        <translation>切换输入</translation>
    </message>
    <message>
        <source>This monitor reports that input switching is unsupported.</source>
        <translation>此显示器报告不支持切换输入。</translation>
    </message>
    <message>
        <source>Current input: %@</source>
        <translation>当前输入：%@</translation>
    </message>
    <message>
        <source>3 seconds</source>
        <translation>3 秒</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 秒</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延迟</translation>
    </message>
    <message>
        <source>Image format</source>
        <translation>图像格式</translation>
    </message>
    <message>
        <source>Include mouse pointer</source>
        <translation>包含鼠标指针</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>1080p</source>
        <translation>1080p</translation>
    </message>
    <message>
        <source>Original Size</source>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation>倒计时</translation>
    </message>
    <message>
        <source>Show mouse pointer</source>
        <translation>显示鼠标指针</translation>
    </message>
    <message>
        <source>Record system audio</source>
        <translation>录制系统音频</translation>
    </message>
    <message>
        <source>Record microphone</source>
        <translation>录制麦克风</translation>
    </message>
    <message>
        <source>Close preview</source>
        <translation>关闭预览</translation>
    </message>
    <message>
        <source>Open recording</source>
        <translation>打开录屏</translation>
    </message>
    <message>
        <source>Open screenshot</source>
        <translation>打开截图</translation>
    </message>
    <message>
        <source>System Default</source>
        <translation>系统默认</translation>
    </message>
    <message>
        <source>Device unavailable</source>
        <translation>设备不可用</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message>
        <source>Recent recordings</source>
        <translation>最近的录屏</translation>
    </message>
    <message>
        <source>View all</source>
        <translation>查看全部</translation>
    </message>
    <message>
        <source>No screenshots yet</source>
        <translation>还没有截图</translation>
    </message>
    <message>
        <source>No recordings yet</source>
        <translation>还没有录屏</translation>
    </message>
    <message>
        <source>Remove missing record</source>
        <translation>移除丢失的记录</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Discard Recording</source>
        <translation>丢弃录制</translation>
    </message>
    <message>
        <source>Resume Recording</source>
        <translation>继续录制</translation>
    </message>
    <message>
        <source>Pause Recording</source>
        <translation>暂停录制</translation>
    </message>
    <message>
        <source>Discard this recording?</source>
        <translation>丢弃这段录制？</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>区域</translation>
    </message>
    <message>
        <source>Entire Display</source>
        <translation>整个显示器</translation>
    </message>
    <message>
        <source>%lld × %lld</source>
        <translation>%lld × %lld</translation>
    </message>
    <message>
        <source>Confirm capture settings before recording.</source>
        <translation>录制前请确认捕获设置。</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>Capture Area</source>
        <translation>截取区域</translation>
    </message>
    <message>
        <source>Capture Display</source>
        <translation>截取显示器</translation>
    </message>
    <message>
        <source>Start / Stop Recording</source>
        <translation>开始 / 停止录制</translation>
    </message>
    <message>
        <source>Capture Window</source>
        <translation>截取窗口</translation>
    </message>
    <message>
        <source>Pause / Resume Recording</source>
        <translation>暂停 / 继续录制</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>存储</translation>
    </message>
    <message>
        <source>Capture options</source>
        <translation>截图选项</translation>
    </message>
    <message>
        <source>Recording options</source>
        <translation>录制选项</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>All Brimvale accounts on this computer share this folder. Choosing another folder leaves existing files in place.</source>
        <translation>这台电脑上的所有 Brimvale 账户共用此文件夹。选择其他文件夹不会移动已有文件。</translation>
    </message>
    <message>
        <source>Global shortcuts</source>
        <translation>全局快捷键</translation>
    </message>
    <message>
        <source>Restore default shortcut</source>
        <translation>恢复默认快捷键</translation>
    </message>
    <message>
        <source>Click a shortcut, then press a key with Control, Option, or Command. Press Escape to cancel.</source>
        <translation>点按一个快捷键，然后按住 Ctrl、Alt 或 Super 再按一个键。按 Esc 取消。</translation>
    </message>
    <message>
        <source>Shortcut conflicts</source>
        <translation>快捷键冲突</translation>
    </message>
    <message>
        <source>Enable DDC/CI on the external monitor to switch its video input.</source>
        <translation>在外接显示器上启用 DDC/CI 即可切换其视频输入。</translation>
    </message>
    <message>
        <source>The desktop did not share the screen.</source>
        <translation>桌面未共享屏幕。</translation>
    </message>
    <message>
        <source>The desktop could not share the screen.</source>
        <translation>桌面无法共享屏幕。</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>样式</translation>
    </message>
    <message>
        <source>Stroke Width</source>
        <translation>线条粗细</translation>
    </message>
    <message>
        <source>Stroke Style</source>
        <translation>线条样式</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>复制一份</translation>
    </message>
    <message>
        <source>Duplicate (⌘D)</source>
        <translation>复制一份 (Ctrl+D)</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>恢复原图</translation>
    </message>
    <message>
        <source>Annotate Screenshot</source>
        <translation>标注截图</translation>
    </message>
    <message>
        <source>The image could not be exported. Try again.</source>
        <translation>无法导出图像。请重试。</translation>
    </message>
    <message>
        <source>Could Not Save Screenshot</source>
        <translation>无法保存截图</translation>
    </message>
    <message>
        <source>Drag the edges to crop; drag inside to move.</source>
        <translation>拖动边缘进行裁剪；在内部拖动可移动。</translation>
    </message>
    <message>
        <source>Pinch to zoom</source>
        <translation>双指捏合或按住 Ctrl 滚动以缩放</translation>
    </message>
    <message>
        <source>Reset Crop</source>
        <translation>重置裁剪</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>拷贝图像</translation>
    </message>
    <message>
        <source>Copy the edited image to the clipboard</source>
        <translation>将编辑后的图像拷贝到剪贴板</translation>
    </message>
    <message>
        <source>Save Copy</source>
        <translation>存储副本</translation>
    </message>
    <message>
        <source>%lld × %lld px</source>
        <translation>%lld × %lld 像素</translation>
    </message>
    <message>
        <source>Edit Text</source>
        <translation>编辑文本</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>添加文本</translation>
    </message>
    <message>
        <source>Enter text</source>
        <translation>输入文本</translation>
    </message>
    <message>
        <source>The page could not be opened.</source>
        <translation>无法打开该页面。</translation>
    </message>
    <message>
        <source>Click an editable text run. Scanned images and outlined letters contain no editable text.</source>
        <translation>请点按可编辑的文字。扫描的图像和转为轮廓的字母不含可编辑的文字。</translation>
    </message>
    <message>
        <source>The text could not be replaced.</source>
        <translation>无法替换该文字。</translation>
    </message>
    <message>
        <source>Signature Pad</source>
        <translation>签名板</translation>
    </message>
    <message>
        <source>Draw your signature with the mouse or trackpad.</source>
        <translation>用鼠标或触摸板画出你的签名。</translation>
    </message>
    <message>
        <source>Use Signature</source>
        <translation>使用签名</translation>
    </message>
    <message>
        <source>Delete Annotation</source>
        <translation>删除批注</translation>
    </message>
    <message>
        <source>Could not write the environment file: %@</source>
        <translation>无法写入环境变量文件：%@</translation>
    </message>
    <message>
        <source>Names that start with “-” are refused.</source>
        <translation>以“-”开头的名称会被拒绝。</translation>
    </message>
    <message>
        <source>Could not check the container system.</source>
        <translation>无法检查容器系统。</translation>
    </message>
    <message>
        <source>The container command failed.</source>
        <translation>容器命令失败。</translation>
    </message>
    <message>
        <source>Could not read the container list.</source>
        <translation>无法读取容器列表。</translation>
    </message>
    <message>
        <source>Could not read the image list.</source>
        <translation>无法读取镜像列表。</translation>
    </message>
    <message>
        <source>Could not start the container system.</source>
        <translation>无法启动容器系统。</translation>
    </message>
    <message>
        <source>Could not stop the container system.</source>
        <translation>无法停止容器系统。</translation>
    </message>
    <message>
        <source>Could not start the container.</source>
        <translation>无法启动容器。</translation>
    </message>
    <message>
        <source>Could not stop the container.</source>
        <translation>无法停止容器。</translation>
    </message>
    <message>
        <source>Could not delete the container.</source>
        <translation>无法删除容器。</translation>
    </message>
    <message>
        <source>Could not remove stopped containers.</source>
        <translation>无法移除已停止的容器。</translation>
    </message>
    <message>
        <source>Could not delete the image.</source>
        <translation>无法删除镜像。</translation>
    </message>
    <message>
        <source>Could not restart the container.</source>
        <translation>无法重新启动容器。</translation>
    </message>
    <message>
        <source>It was deleted when it stopped because it was started with “Delete the container when it stops”.</source>
        <translation>它以“容器停止时将其删除”启动，因此停止时已被删除。</translation>
    </message>
    <message>
        <source>Could not pull the image.</source>
        <translation>无法拉取镜像。</translation>
    </message>
    <message>
        <source>Pulled %@.</source>
        <translation>已拉取 %@。</translation>
    </message>
    <message>
        <source>Started %@.</source>
        <translation>已启动 %@。</translation>
    </message>
    <message>
        <source>Container started.</source>
        <translation>容器已启动。</translation>
    </message>
    <message>
        <source>Enter an image to run.</source>
        <translation>请输入要运行的镜像。</translation>
    </message>
    <message>
        <source>Image names use lowercase letters, digits and separators, with an optional :tag or @digest.</source>
        <translation>镜像名称由小写字母、数字和分隔符组成，可带 :标签 或 @摘要。</translation>
    </message>
    <message>
        <source>Names use letters, digits, periods, underscores and hyphens, start with a letter or digit, and are at most 63 characters.</source>
        <translation>名称由字母、数字、句点、下划线和连字符组成，以字母或数字开头，最多 63 个字符。</translation>
    </message>
    <message>
        <source>A container with this name already exists.</source>
        <translation>已存在同名容器。</translation>
    </message>
    <message>
        <source>Publish ports as host:container, such as 8080:80 or 127.0.0.1:5432:5432/tcp.</source>
        <translation>端口写作 主机:容器，例如 8080:80 或 127.0.0.1:5432:5432/tcp。</translation>
    </message>
    <message>
        <source>Set variables as NAME=value.</source>
        <translation>变量写作 名称=值。</translation>
    </message>
    <message>
        <source>Mount folders as host-folder:/container-path, such as ~/Projects/app:/app.</source>
        <translation>挂载写作 主机文件夹:/容器路径，例如 ~/Projects/app:/app。</translation>
    </message>
    <message>
        <source>CPUs must be a whole number of at least 1.</source>
        <translation>CPU 数必须是至少为 1 的整数。</translation>
    </message>
    <message>
        <source>Memory is a number with an optional K, M, G or T suffix, such as 512M or 2G.</source>
        <translation>内存为数字，可带 K、M、G 或 T 后缀，例如 512M 或 2G。</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>运行中</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>正在停止</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>容器</translation>
    </message>
    <message>
        <source>containers.section.containers</source>
        <translation>容器</translation>
    </message>
    <message>
        <source>containers.section.images</source>
        <translation>镜像</translation>
    </message>
    <message>
        <source>Loading containers…</source>
        <translation>正在载入容器…</translation>
    </message>
    <message>
        <source>Loading images…</source>
        <translation>正在载入镜像…</translation>
    </message>
    <message>
        <source>Could not load containers</source>
        <translation>无法载入容器</translation>
    </message>
    <message>
        <source>Could not load images</source>
        <translation>无法载入镜像</translation>
    </message>
    <message>
        <source>Refresh to try again.</source>
        <translation>请刷新后重试。</translation>
    </message>
    <message>
        <source>No containers yet</source>
        <translation>还没有容器</translation>
    </message>
    <message>
        <source>No matching containers</source>
        <translation>没有匹配的容器</translation>
    </message>
    <message>
        <source>Run a container from an image. Missing images are pulled first.</source>
        <translation>从镜像运行容器。缺少的镜像会先被拉取。</translation>
    </message>
    <message>
        <source>No images yet</source>
        <translation>还没有镜像</translation>
    </message>
    <message>
        <source>No matching images</source>
        <translation>没有匹配的镜像</translation>
    </message>
    <message>
        <source>Pull an image such as nginx:latest or alpine to get started.</source>
        <translation>拉取一个镜像开始使用，例如 nginx:latest 或 alpine。</translation>
    </message>
    <message>
        <source>Stop System</source>
        <translation>停止系统</translation>
    </message>
    <message>
        <source>Stop and Delete</source>
        <translation>停止并删除</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>镜像</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Volumes</source>
        <translation>卷</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>资源</translation>
    </message>
    <message>
        <source>nginx:latest</source>
        <translation>nginx:latest</translation>
    </message>
    <message>
        <source>Optional; a name is generated</source>
        <translation>可选；会自动生成名称</translation>
    </message>
    <message>
        <source>Optional; the image&apos;s default command</source>
        <translation>可选；使用镜像的默认命令</translation>
    </message>
    <message>
        <source>CPUs</source>
        <translation>CPU 数</translation>
    </message>
    <message>
        <source>Memory, such as 2G</source>
        <translation>内存，例如 2G</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>启动</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Copy Logs</source>
        <translation>拷贝日志</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新载入</translation>
    </message>
    <message>
        <source>Run Container</source>
        <translation>运行容器</translation>
    </message>
    <message>
        <source>Run Container…</source>
        <translation>运行容器…</translation>
    </message>
    <message>
        <source>Could not run the container tool: %@</source>
        <translation>无法运行容器工具：%@</translation>
    </message>
    <message>
        <source>The container tool did not answer in time.</source>
        <translation>容器工具未及时响应。</translation>
    </message>
    <message>
        <source>Container ID</source>
        <translation>容器 ID</translation>
    </message>
    <message>
        <source>Working directory</source>
        <translation>工作目录</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>平台</translation>
    </message>
    <message>
        <source>When stopped</source>
        <translation>停止时</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>内存</translation>
    </message>
    <message>
        <source>Mounts</source>
        <translation>挂载</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Search containers</source>
        <translation>搜索容器</translation>
    </message>
    <message>
        <source>Image to pull, such as nginx:latest</source>
        <translation>要拉取的镜像，例如 nginx:latest</translation>
    </message>
    <message>
        <source>Search images</source>
        <translation>搜索镜像</translation>
    </message>
    <message>
        <source>Remove Stopped (%d)</source>
        <translation>移除已停止 (%d)</translation>
    </message>
    <message>
        <source>Pulling %@</source>
        <translation>正在拉取 %@</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>跟随</translation>
    </message>
    <message>
        <source>Boot log</source>
        <translation>启动日志</translation>
    </message>
    <message>
        <source>Last %d lines</source>
        <translation>最后 %d 行</translation>
    </message>
    <message>
        <source>Following</source>
        <translation>正在跟随</translation>
    </message>
    <message>
        <source>Waiting for output…</source>
        <translation>正在等待输出…</translation>
    </message>
    <message>
        <source>No output.</source>
        <translation>没有输出。</translation>
    </message>
    <message>
        <source>Container logs</source>
        <translation>容器日志</translation>
    </message>
    <message>
        <source>Run and manage Linux containers with Apple&apos;s container tool.</source>
        <translation>使用 Podman 运行和管理 Linux 容器。</translation>
    </message>
    <message>
        <source>Delete container %@?</source>
        <translation>删除容器 %@？</translation>
    </message>
    <message>
        <source>The container is running and will be stopped first. This can&apos;t be undone.</source>
        <translation>容器正在运行，将先被停止。此操作无法撤销。</translation>
    </message>
    <message>
        <source>This can&apos;t be undone.</source>
        <translation>此操作无法撤销。</translation>
    </message>
    <message>
        <source>Delete image %@?</source>
        <translation>删除镜像 %@？</translation>
    </message>
    <message>
        <source>Containers that use this image must be deleted first. This can&apos;t be undone.</source>
        <translation>必须先删除使用此镜像的容器。此操作无法撤销。</translation>
    </message>
    <message>
        <source>Remove stopped containers?</source>
        <translation>移除已停止的容器？</translation>
    </message>
    <message>
        <source>Stopped containers to delete: %d. This can&apos;t be undone.</source>
        <translation>将删除已停止的容器：%d 个。此操作无法撤销。</translation>
    </message>
    <message>
        <source>Stop the container system?</source>
        <translation>停止容器系统？</translation>
    </message>
    <message>
        <source>Running containers will be stopped: %d.</source>
        <translation>将停止正在运行的容器：%d 个。</translation>
    </message>
    <message>
        <source>Any running containers will be stopped.</source>
        <translation>所有正在运行的容器都将被停止。</translation>
    </message>
    <message>
        <source>Stop and delete %@?</source>
        <translation>停止并删除 %@？</translation>
    </message>
    <message>
        <source>It was started with “Delete the container when it stops”, so stopping it also deletes it and its files. This can&apos;t be undone.</source>
        <translation>它以“容器停止时将其删除”启动，停止它也会删除它及其文件。此操作无法撤销。</translation>
    </message>
    <message>
        <source>Restart %@?</source>
        <translation>重新启动 %@？</translation>
    </message>
    <message>
        <source>Brimvale couldn&apos;t check whether this container is deleted when it stops. If it was started with “Delete the container when it stops”, restarting deletes it and its files.</source>
        <translation>Brimvale 无法确认此容器停止时是否会被删除。如果它以“容器停止时将其删除”启动，重新启动会删除它及其文件。</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>正在处理</translation>
    </message>
    <message>
        <source>Deleted when stopped</source>
        <translation>停止时删除</translation>
    </message>
    <message>
        <source>CPU %@</source>
        <translation>CPU %@</translation>
    </message>
    <message>
        <source>Created %@</source>
        <translation>创建于 %@</translation>
    </message>
    <message>
        <source>Show Logs</source>
        <translation>显示日志</translation>
    </message>
    <message>
        <source>Open %@</source>
        <translation>打开 %@</translation>
    </message>
    <message>
        <source>Copy Container ID</source>
        <translation>拷贝容器 ID</translation>
    </message>
    <message>
        <source>Copy Shell Command</source>
        <translation>拷贝 Shell 命令</translation>
    </message>
    <message>
        <source>Run Another from This Image…</source>
        <translation>用此镜像再运行一个…</translation>
    </message>
    <message>
        <source>Copy Image Name</source>
        <translation>拷贝镜像名称</translation>
    </message>
    <message>
        <source>Copy Digest</source>
        <translation>拷贝摘要</translation>
    </message>
    <message>
        <source>One entry per line.</source>
        <translation>每行一项。</translation>
    </message>
    <message>
        <source>Local Images</source>
        <translation>本地镜像</translation>
    </message>
    <message>
        <source>Delete the container when it stops</source>
        <translation>容器停止时将其删除</translation>
    </message>
    <message>
        <source>One entry per line. Images that are not on this Mac are pulled first.</source>
        <translation>每行一项。本电脑上没有的镜像会先被拉取。</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Could not run the container.</source>
        <translation>无法运行容器。</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>正在检查…</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>未安装</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>正在停止…</translation>
    </message>
    <message>
        <source>Checking for Apple container…</source>
        <translation>正在查找 Podman…</translation>
    </message>
    <message>
        <source>Apple container is not installed</source>
        <translation>未安装 Podman</translation>
    </message>
    <message>
        <source>Container Manager uses Apple&apos;s open-source container tool, which runs each Linux container in its own lightweight virtual machine. Install it with Homebrew or Apple&apos;s signed installer, then check again.</source>
        <translation>容器管理器使用 Podman，它无需后台服务即可运行 Linux 容器。请用软件包管理器安装后再检查一次。</translation>
    </message>
    <message>
        <source>brew install container</source>
        <translation>sudo apt install podman</translation>
    </message>
    <message>
        <source>Download Installer…</source>
        <translation>安装指南…</translation>
    </message>
    <message>
        <source>The container system is not running</source>
        <translation>容器系统未运行</translation>
    </message>
    <message>
        <source>Start it to see, run and manage containers. The first start downloads Apple&apos;s default Linux kernel.</source>
        <translation>启动后即可查看、运行和管理容器。</translation>
    </message>
    <message>
        <source>Start Container System</source>
        <translation>启动容器系统</translation>
    </message>
    <message>
        <source>containers.system.starting</source>
        <translation>正在启动…</translation>
    </message>
    <message>
        <source>Allow Brimvale in Input Monitoring and Accessibility, then try again.</source>
        <translation>Brimvale 只能在带有 XInput 和 XFixes 扩展的 X11 桌面上读取键盘和指针。请登录 X11 会话后重试。</translation>
    </message>
    <message>
        <source>Control returned to this Mac because macOS paused input capture.</source>
        <translation>桌面停止传递输入，控制已返回本电脑。</translation>
    </message>
    <message>
        <source>Close the local password field or turn off Secure Keyboard Entry, then try the shortcut again.</source>
        <translation>另一个程序正独占键盘（例如密码提示或锁屏）。请关闭它后再试一次快捷键。</translation>
    </message>
    <message>
        <source>Waiting for this Mac’s display layout.</source>
        <translation>正在等待本电脑的显示器布局。</translation>
    </message>
    <message>
        <source>The selected display is unavailable on the other Mac.</source>
        <translation>另一台电脑上没有所选的显示器。</translation>
    </message>
    <message>
        <source>This Mac · Main display</source>
        <translation>本电脑 · 主显示器</translation>
    </message>
    <message>
        <source>Other Mac · Main display</source>
        <translation>另一台电脑 · 主显示器</translation>
    </message>
    <message>
        <source>Other Mac · Display %d</source>
        <translation>另一台电脑 · 显示器 %d</translation>
    </message>
    <message>
        <source>This Mac does not support Bluetooth LE sharing.</source>
        <translation>本电脑不支持蓝牙 LE 共享。</translation>
    </message>
    <message>
        <source>Turn on Bluetooth on both Macs, then try again.</source>
        <translation>请在两台电脑上打开蓝牙，然后重试。</translation>
    </message>
    <message>
        <source>Could not verify the Bluetooth connection. Accept any macOS Bluetooth pairing prompt on both Macs and try again.</source>
        <translation>无法验证蓝牙连接。请在两台电脑上接受蓝牙配对提示后重试。</translation>
    </message>
    <message>
        <source>The other Mac is no longer sharing over Bluetooth.</source>
        <translation>另一台电脑已不再通过蓝牙共享。</translation>
    </message>
    <message>
        <source>Could not open the Bluetooth input channel. Update Brimvale on both Macs and try again.</source>
        <translation>无法打开蓝牙输入通道。请在两台电脑上更新 Brimvale 后重试。</translation>
    </message>
    <message>
        <source>Main display</source>
        <translation>主显示器</translation>
    </message>
    <message>
        <source>Pointer here</source>
        <translation>指针在此</translation>
    </message>
    <message>
        <source>Press shortcut… Esc to cancel</source>
        <translation>请按快捷键… 按 Esc 取消</translation>
    </message>
    <message>
        <source>Use modifiers or an F-key</source>
        <translation>请使用修饰键或 F 键</translation>
    </message>
    <message>
        <source>Already used for another display</source>
        <translation>已用于另一个显示器</translation>
    </message>
    <message>
        <source>Switching Settings</source>
        <translation>切换设置</translation>
    </message>
    <message>
        <source>Other Mac position</source>
        <translation>另一台电脑的位置</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>上方</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>下方</translation>
    </message>
    <message>
        <source>%@ (offline)</source>
        <translation>%@（离线）</translation>
    </message>
    <message>
        <source>Set shortcut…</source>
        <translation>设置快捷键…</translation>
    </message>
    <message>
        <source>Click to record a shortcut for this screen center.</source>
        <translation>点按以录制将指针移到此屏幕中央的快捷键。</translation>
    </message>
    <message>
        <source>Record shortcut for %@</source>
        <translation>为“%@”录制快捷键</translation>
    </message>
    <message>
        <source>The document changed. Select the text again.</source>
        <translation>文档已更改。请重新选择文字。</translation>
    </message>
    <message>
        <source>This text is part of a clipping path. Choose characters supported by its original font.</source>
        <translation>此文字属于剪切路径。请选择其原字体支持的字符。</translation>
    </message>
    <message>
        <source>Microphone unavailable</source>
        <translation>麦克风不可用</translation>
    </message>
    <message>
        <source>Allow microphone access or continue recording without a microphone.</source>
        <translation>请允许访问麦克风，或在不使用麦克风的情况下继续录制。</translation>
    </message>
    <message>
        <source>Continue Without Microphone</source>
        <translation>不使用麦克风继续</translation>
    </message>
    <message>
        <source>The recording is kept in recovery storage. Use Save As to choose another folder.</source>
        <translation>录制内容已保存在恢复存储中。请使用“另存为”选择其他文件夹。</translation>
    </message>
    <message>
        <source>Open capture</source>
        <translation>打开截图</translation>
    </message>
    <message>
        <source>Copy capture</source>
        <translation>拷贝截图</translation>
    </message>
    <message>
        <source>Annotate capture</source>
        <translation>标注截图</translation>
    </message>
    <message>
        <source>Capture actions</source>
        <translation>截图操作</translation>
    </message>
    <message>
        <source>File unavailable</source>
        <translation>文件不可用</translation>
    </message>
    <message>
        <source>Recent captures</source>
        <translation>最近的截图</translation>
    </message>
    <message>
        <source>Your saved captures will appear here.</source>
        <translation>你保存的截图和录屏将显示在这里。</translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>显示更多</translation>
    </message>
    <message>
        <source>Notes, documents, spreadsheets, presentations, PDFs, mind maps and whiteboards.</source>
        <translation>笔记、文档、表格、演示文稿、PDF、思维导图和白板。</translation>
    </message>
    <message>
        <source>Search utilities</source>
        <translation>搜索工具</translation>
    </message>
    <message>
        <source>Search Office</source>
        <translation>搜索办公工具</translation>
    </message>
    <message>
        <source>Office tools run on this Mac.</source>
        <translation>办公工具在这台电脑上运行。</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>没有“%1”的结果</translation>
    </message>
    <message>
        <source>Dismiss message</source>
        <translation>关闭消息</translation>
    </message>
    <message>
        <source>Edit and export Word documents (.docx).</source>
        <translation>编辑并导出 Word 文档（.docx）。</translation>
    </message>
    <message>
        <source>Edit and export Excel workbooks (.xlsx).</source>
        <translation>编辑并导出 Excel 工作簿（.xlsx）。</translation>
    </message>
    <message>
        <source>Edit and export PowerPoint presentations (.pptx).</source>
        <translation>编辑并导出 PowerPoint 演示文稿（.pptx）。</translation>
    </message>
    <message>
        <source>Brainstorm and organize ideas. Opens and exports XMind, FreeMind, OPML and Markdown.</source>
        <translation>头脑风暴并整理想法。可打开和导出 XMind、FreeMind、OPML 和 Markdown。</translation>
    </message>
    <message>
        <source>Sketch, diagram and arrange images on an infinite canvas.</source>
        <translation>在无限画布上绘制草图、图表并排列图片。</translation>
    </message>
    <message>
        <source>Write and organize Markdown notes on this computer.</source>
        <translation>在这台电脑上编写和整理 Markdown 笔记。</translation>
    </message>
    <message>
        <source>Capture a region, window, or entire screen.</source>
        <translation>截取区域、窗口或整个屏幕。</translation>
    </message>
    <message>
        <source>Record your screen with audio.</source>
        <translation>录制屏幕和声音。</translation>
    </message>
    <message>
        <source>Set up display mirroring and switch monitor inputs.</source>
        <translation>设置显示器镜像并切换显示器输入源。</translation>
    </message>
    <message>
        <source>Share a keyboard and mouse between two Macs over Bluetooth.</source>
        <translation>通过蓝牙在两台电脑之间共享键盘和鼠标。</translation>
    </message>
    <message>
        <source>Translate text between languages.</source>
        <translation>在不同语言之间翻译文本。</translation>
    </message>
    <message>
        <source>Compress files and extract archives on this Mac.</source>
        <translation>在这台电脑上压缩文件和解压压缩包。</translation>
    </message>
    <message>
        <source>Send and inspect HTTP, GraphQL, gRPC and WebSocket requests.</source>
        <translation>发送并检查 HTTP、GraphQL、gRPC 和 WebSocket 请求。</translation>
    </message>
    <message>
        <source>Scan disk usage and review files by category.</source>
        <translation>扫描磁盘占用并按类别查看文件。</translation>
    </message>
    <message>
        <source>Microphone device</source>
        <translation>麦克风设备</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>立即</translation>
    </message>
    <message>
        <source>3 s</source>
        <translation>3 秒</translation>
    </message>
    <message>
        <source>5 s</source>
        <translation>5 秒</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Record area</source>
        <translation>录制区域</translation>
    </message>
    <message>
        <source>Drag to select</source>
        <translation>拖动以选择</translation>
    </message>
    <message>
        <source>Record window</source>
        <translation>录制窗口</translation>
    </message>
    <message>
        <source>Click a window</source>
        <translation>点按一个窗口</translation>
    </message>
    <message>
        <source>Record display</source>
        <translation>录制显示器</translation>
    </message>
    <message>
        <source>Recording time</source>
        <translation>录制时长</translation>
    </message>
    <message>
        <source>Recording actions</source>
        <translation>录制操作</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录制</translation>
    </message>
    <message>
        <source>Choose a recording type.</source>
        <translation>选择录制类型。</translation>
    </message>
    <message>
        <source>Starting in </source>
        <translation>即将开始：</translation>
    </message>
    <message>
        <source>Saving recording…</source>
        <translation>正在保存录制…</translation>
    </message>
    <message>
        <source>Preparing recording…</source>
        <translation>正在准备录制…</translation>
    </message>
    <message>
        <source>Preparing capture…</source>
        <translation>正在准备截取…</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>正在录制</translation>
    </message>
    <message>
        <source>Stop &amp; Save</source>
        <translation>停止并保存</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>指针</translation>
    </message>
    <message>
        <source>Capture area</source>
        <translation>截取区域</translation>
    </message>
    <message>
        <source>Capture window</source>
        <translation>截取窗口</translation>
    </message>
    <message>
        <source>Capture display</source>
        <translation>截取显示器</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Choose a capture type.</source>
        <translation>选择截取类型。</translation>
    </message>
    <message>
        <source>Saves automatically and copies to clipboard.</source>
        <translation>自动保存并拷贝到剪贴板。</translation>
    </message>
    <message>
        <source>Privacy Screen is on. The Mac’s displays are covered.</source>
        <translation>隐私屏幕已打开。远程电脑的显示器已被遮盖。</translation>
    </message>
    <message>
        <source>macOS could not create a virtual display at this size. Choose another resolution.</source>
        <translation>显示服务器无法以此尺寸创建虚拟显示器。请选择其他分辨率。</translation>
    </message>
    <message>
        <source>Could not read the window list. Grant Screen Recording on the Mac and refresh.</source>
        <translation>无法读取窗口列表。请确认远程电脑的桌面上有窗口管理器在运行，然后刷新。</translation>
    </message>
    <message>
        <source>Exit fullscreen for this window on the Mac before starting control.</source>
        <translation>开始控制前，请在远程电脑上退出此窗口的全屏。</translation>
    </message>
    <message>
        <source>Choose an app or window</source>
        <translation>选择应用或窗口</translation>
    </message>
    <message>
        <source>macOS display configuration took too long. Virtual display setup stopped. Try again later.</source>
        <translation>显示服务器配置显示器的时间过长。虚拟显示器设置已停止。请稍后再试。</translation>
    </message>
    <message>
        <source>macOS is still removing previous virtual screens. Wait a moment before trying again.</source>
        <translation>显示服务器仍在移除之前的虚拟屏幕。请稍候再试。</translation>
    </message>
    <message>
        <source>Choose a supported image no larger than 3 MB.</source>
        <translation>请选择不超过 3 MB 的受支持图片。</translation>
    </message>
    <message>
        <source>Too many feedback submissions. Please try again later.</source>
        <translation>反馈提交次数过多，请稍后再试。</translation>
    </message>
    <message>
        <source>We couldn’t confirm whether your feedback was submitted.</source>
        <translation>无法确认你的反馈是否已提交。</translation>
    </message>
    <message>
        <source>Could not rename this device. Please try again.</source>
        <translation>无法重命名此设备，请重试。</translation>
    </message>
    <message>
        <source>Open Brimvale</source>
        <translation>打开 Brimvale</translation>
    </message>
    <message>
        <source>Retry Keep awake</source>
        <translation>重试保持唤醒</translation>
    </message>
    <message>
        <source>Open remote window</source>
        <translation>打开远程窗口</translation>
    </message>
    <message>
        <source>Open connected computer</source>
        <translation>打开已连接的电脑</translation>
    </message>
    <message>
        <source>Disconnect remote computer</source>
        <translation>断开远程电脑</translation>
    </message>
    <message>
        <source>Quit Brimvale</source>
        <translation>退出 Brimvale</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>设置…</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>关闭窗口</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Files…</source>
        <translation>文件…</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>This system does not let the container runtime set the container&apos;s resource limits. Add default_ulimits = [] under [containers] in containers.conf.</source>
        <translation>此系统不允许容器运行时设置容器的资源限制。请在 containers.conf 的 [containers] 下添加 default_ulimits = []。</translation>
    </message>
    <message>
        <source>The container runtime cannot use control groups on this system. Set cgroup_manager = &quot;cgroupfs&quot; under [engine] in containers.conf, and leave CPUs and memory empty.</source>
        <translation>容器运行时无法在此系统上使用控制组。请在 containers.conf 的 [engine] 下设置 cgroup_manager = &quot;cgroupfs&quot;，并将 CPU 和内存留空。</translation>
    </message>
    <message>
        <source>Podman&apos;s storage does not work on this system. Set driver = &quot;vfs&quot; under [storage] in storage.conf, then run podman system reset, which removes images and containers.</source>
        <translation>Podman 的存储在此系统上无法工作。请在 storage.conf 的 [storage] 下设置 driver = &quot;vfs&quot;，然后运行 podman system reset（这会删除镜像和容器）。</translation>
    </message>
    <message>
        <source>The disk is no longer connected.</source>
        <translation>该磁盘已不再连接。</translation>
    </message>
    <message>
        <source>Built-in Display (%@)</source>
        <translation>内建显示器（%@）</translation>
    </message>
    <message>
        <source>HDMI Display (%@)</source>
        <translation>HDMI 显示器（%@）</translation>
    </message>
    <message>
        <source>DisplayPort Display (%@)</source>
        <translation>DisplayPort 显示器（%@）</translation>
    </message>
    <message>
        <source>DVI Display (%@)</source>
        <translation>DVI 显示器（%@）</translation>
    </message>
    <message>
        <source>VGA Display (%@)</source>
        <translation>VGA 显示器（%@）</translation>
    </message>
    <message>
        <source>Virtual Display (%@)</source>
        <translation>虚拟显示器（%@）</translation>
    </message>
    <message>
        <source>Display Output (%@)</source>
        <translation>显示器（%@）</translation>
    </message>
    <message>
        <source>The i2c-dev kernel module is not loaded. Load it with “sudo modprobe i2c-dev”, then refresh.</source>
        <translation>未加载 i2c-dev 内核模块。请用“sudo modprobe i2c-dev”加载，然后刷新。</translation>
    </message>
    <message>
        <source>This account may not use the monitors’ I2C devices. Add it to the i2c group with “sudo usermod -aG i2c $USER”, then sign in again.</source>
        <translation>此帐户无权使用显示器的 I2C 设备。请用“sudo usermod -aG i2c $USER”将其加入 i2c 组，然后重新登录。</translation>
    </message>
    <message>
        <source>Mirroring copies one display output to another. Displays that share one output, as the capture tools may list them, cannot mirror each other.</source>
        <translation>镜像会把一个显示输出复制到另一个。共用同一输出的显示器（截取工具可能会分别列出）不能互相镜像。</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to delete its files.</source>
        <translation>请更新远程电脑上的 Brimvale 以删除其文件。</translation>
    </message>
    <message>
        <source>Could not show “%@” in a file manager.</source>
        <translation>无法在文件管理器中显示“%@”。</translation>
    </message>
    <message>
        <source>No file manager answered, and the folder could not be opened. Install a file manager, or open %@ yourself.</source>
        <translation>没有文件管理器响应，也无法打开该文件夹。请安装文件管理器，或自行打开 %@。</translation>
    </message>
    <message>
        <source>The request timed out. Refresh the repository to confirm the result.</source>
        <translation>请求超时。请刷新仓库以确认结果。</translation>
    </message>
    <message>
        <source>The remote computer disconnected. Reconnect and refresh to confirm the operation result.</source>
        <translation>远程电脑已断开连接。请重新连接并刷新以确认操作结果。</translation>
    </message>
    <message>
        <source>Enter a valid Git repository URL.</source>
        <translation>请输入有效的 Git 仓库 URL。</translation>
    </message>
    <message>
        <source>Use an HTTPS or SSH Git URL, such as git@github.com:owner/repository.git.</source>
        <translation>请使用 HTTPS 或 SSH Git URL，例如 git@github.com:owner/repository.git。</translation>
    </message>
    <message>
        <source>Enter a folder name without slashes, colons, or control characters.</source>
        <translation>请输入不含斜杠、冒号或控制字符的文件夹名称。</translation>
    </message>
    <message>
        <source>Enter a commit message (up to 16 KB).</source>
        <translation>请输入提交信息（最多 16 KB）。</translation>
    </message>
    <message>
        <source>The Git operation failed.</source>
        <translation>Git 操作失败。</translation>
    </message>
    <message>
        <source>The repository output is too large. Use an external Git tool, then try again.</source>
        <translation>仓库输出过大。请使用外部 Git 工具，然后重试。</translation>
    </message>
    <message>
        <source>The remote session ended. Reconnect and refresh.</source>
        <translation>远程会话已结束。请重新连接并刷新。</translation>
    </message>
    <message>
        <source>The review was cancelled.</source>
        <translation>检查已取消。</translation>
    </message>
    <message>
        <source>Git was not found. Install git.</source>
        <translation>未找到 Git。请安装 git。</translation>
    </message>
    <message>
        <source>Git authentication cancelled.</source>
        <translation>Git 身份验证已取消。</translation>
    </message>
    <message>
        <source>The Git operation timed out. Refresh to confirm the result. Network operations require working SSH keys or credentials.</source>
        <translation>Git 操作超时。请刷新以确认结果。网络操作需要可用的 SSH 密钥或凭据。</translation>
    </message>
    <message>
        <source>This computer does not accept new repositories from remote computers.</source>
        <translation>此电脑不接受来自远程电脑的新仓库。</translation>
    </message>
    <message>
        <source>Choose a folder on this computer.</source>
        <translation>请选择此电脑上的文件夹。</translation>
    </message>
    <message>
        <source>Choose a folder in the home folder of this computer.</source>
        <translation>请选择此电脑主文件夹中的文件夹。</translation>
    </message>
    <message>
        <source>Showing the first 200 folders. Enter a full path to open another folder.</source>
        <translation>仅显示前 200 个文件夹。输入完整路径可打开其他文件夹。</translation>
    </message>
    <message>
        <source>Choose a repository folder.</source>
        <translation>请选择仓库文件夹。</translation>
    </message>
    <message>
        <source>Choose a parent folder for the repository.</source>
        <translation>请为仓库选择上级文件夹。</translation>
    </message>
    <message>
        <source>The parent folder does not exist. Choose another folder.</source>
        <translation>上级文件夹不存在。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to clone repositories.</source>
        <translation>请更新远程电脑上的 Brimvale 以克隆仓库。</translation>
    </message>
    <message>
        <source>Select a file to view changes</source>
        <translation>选择文件以查看更改</translation>
    </message>
    <message>
        <source>Loading changes…</source>
        <translation>正在载入更改…</translation>
    </message>
    <message>
        <source>Working tree clean. No uncommitted changes.</source>
        <translation>工作区干净，没有未提交的更改。</translation>
    </message>
    <message>
        <source>The remote computer disconnected.</source>
        <translation>远程电脑已断开连接。</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to delete unmerged branches.</source>
        <translation>请更新远程电脑上的 Brimvale 以删除未合并的分支。</translation>
    </message>
    <message>
        <source>Keep this device</source>
        <translation>保留此设备的版本</translation>
    </message>
    <message>
        <source>Shared clipboard is empty.</source>
        <translation>共享剪贴板为空。</translation>
    </message>
    <message>
        <source>Saved locally</source>
        <translation>已保存在本地</translation>
    </message>
    <message>
        <source>Update the other device</source>
        <translation>请更新另一台设备</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>正在同步…</translation>
    </message>
    <message>
        <source>Synced</source>
        <translation>已同步</translation>
    </message>
    <message>
        <source>Sync failed</source>
        <translation>同步失败</translation>
    </message>
    <message>
        <source>%@ Turn off System audio to record without sound.</source>
        <translation>%@ 关闭“系统音频”即可录制无声视频。</translation>
    </message>
    <message>
        <source>Screenshot Area</source>
        <translation>截取区域</translation>
    </message>
    <message>
        <source>Screenshot Window</source>
        <translation>截取窗口</translation>
    </message>
    <message>
        <source>Screenshot Display</source>
        <translation>截取显示器</translation>
    </message>
    <message>
        <source>Disconnect Bluetooth Sharing</source>
        <translation>断开蓝牙共享</translation>
    </message>
    <message>
        <source>Utility Settings…</source>
        <translation>工具设置…</translation>
    </message>
    <message>
        <source>Playback position</source>
        <translation>播放位置</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>重新播放</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Capture Preview</source>
        <translation>截取预览</translation>
    </message>
    <message>
        <source>Recording Controls</source>
        <translation>录制控制</translation>
    </message>
    <message>
        <source>Recording Countdown</source>
        <translation>录制倒计时</translation>
    </message>
    <message>
        <source>No Brimvale tool opens “%@”. Brimvale opens PDFs, office documents, mind maps, whiteboards, Markdown notes and archives.</source>
        <translation>Brimvale 没有能打开“%@”的工具。Brimvale 可以打开 PDF、办公文档、思维导图、白板、Markdown 笔记和压缩文件。</translation>
    </message>
    <message>
        <source>No Brimvale tool opens these files: %@. Brimvale opens PDFs, office documents, mind maps, whiteboards, Markdown notes and archives.</source>
        <translation>Brimvale 没有能打开这些文件的工具：%@。Brimvale 可以打开 PDF、办公文档、思维导图、白板、Markdown 笔记和压缩文件。</translation>
    </message>
    <message>
        <source>Environments hold variables such as base URLs and tokens.</source>
        <translation>环境中保存基础 URL 和令牌等变量。</translation>
    </message>
    <message>
        <source>Add Environment</source>
        <translation>添加环境</translation>
    </message>
    <message>
        <source>Use This Environment</source>
        <translation>使用此环境</translation>
    </message>
    <message>
        <source>Add Variable</source>
        <translation>添加变量</translation>
    </message>
    <message>
        <source>Some variables aren&apos;t defined in the active environment.</source>
        <translation>有些变量未在当前环境中定义。</translation>
    </message>
    <message>
        <source>This request uses variables, but no environment is selected.</source>
        <translation>此请求使用了变量，但未选择环境。</translation>
    </message>
    <message>
        <source>REST and other HTTP APIs</source>
        <translation>REST 及其他 HTTP API</translation>
    </message>
    <message>
        <source>Queries, mutations and schema</source>
        <translation>查询、变更和架构</translation>
    </message>
    <message>
        <source>Unary and streaming calls</source>
        <translation>一元调用和流式调用</translation>
    </message>
    <message>
        <source>Live messages over ws and wss</source>
        <translation>通过 ws 和 wss 的实时消息</translation>
    </message>
    <message>
        <source>Choose Links from Page</source>
        <translation>从页面中选择链接</translation>
    </message>
    <message>
        <source>No downloads yet</source>
        <translation>还没有下载</translation>
    </message>
    <message>
        <source>Shell %lld</source>
        <translation>终端 %lld</translation>
    </message>
    <message>
        <source>Close Pane</source>
        <translation>关闭窗格</translation>
    </message>
    <message>
        <source>Restart Shell</source>
        <translation>重新启动 Shell</translation>
    </message>
    <message>
        <source>Shell exited with code %d.</source>
        <translation>Shell 已退出，退出码 %d。</translation>
    </message>
    <message>
        <source>The server sent a masked frame, which servers must not do.</source>
        <translation>服务器发送了带掩码的帧，服务器不得这样做。</translation>
    </message>
    <message>
        <source>The server sent a frame with reserved bits set.</source>
        <translation>服务器发送了设置了保留位的帧。</translation>
    </message>
    <message>
        <source>The server sent a frame of an unknown type.</source>
        <translation>服务器发送了未知类型的帧。</translation>
    </message>
    <message>
        <source>The server split a control frame into pieces.</source>
        <translation>服务器把控制帧拆成了多段。</translation>
    </message>
    <message>
        <source>The server sent a control frame longer than 125 bytes.</source>
        <translation>服务器发送了超过 125 字节的控制帧。</translation>
    </message>
    <message>
        <source>The server continued a message it had not started.</source>
        <translation>服务器续传了一条尚未开始的消息。</translation>
    </message>
    <message>
        <source>The server started a new message before it finished the last one.</source>
        <translation>服务器在上一条消息结束前就开始了新消息。</translation>
    </message>
    <message>
        <source>The server sent a frame with an impossible length.</source>
        <translation>服务器发送的帧长度不可能成立。</translation>
    </message>
    <message>
        <source>The server sent a message larger than 16 MB.</source>
        <translation>服务器发送的消息大于 16 MB。</translation>
    </message>
    <message>
        <source>The server sent a text message that is not valid UTF-8.</source>
        <translation>服务器发送的文本消息不是有效的 UTF-8。</translation>
    </message>
    <message>
        <source>The server sent a damaged close frame.</source>
        <translation>服务器发送的关闭帧已损坏。</translation>
    </message>
    <message>
        <source>The server closed with a code that may not be sent.</source>
        <translation>服务器关闭连接时使用了不允许发送的代码。</translation>
    </message>
    <message>
        <source>The server&apos;s close reason is not valid UTF-8.</source>
        <translation>服务器的关闭原因不是有效的 UTF-8。</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not HTTP.</source>
        <translation>服务器的应答不是 HTTP。</translation>
    </message>
    <message>
        <source>The response&apos;s headers are too large.</source>
        <translation>响应的标头过大。</translation>
    </message>
    <message>
        <source>The server did not switch to the WebSocket protocol.</source>
        <translation>服务器没有切换到 WebSocket 协议。</translation>
    </message>
    <message>
        <source>The server&apos;s handshake does not answer the key that was sent.</source>
        <translation>服务器的握手应答与发送的密钥不符。</translation>
    </message>
    <message>
        <source>The server chose a subprotocol that was not offered.</source>
        <translation>服务器选择了未提供的子协议。</translation>
    </message>
    <message>
        <source>The server turned on an extension that was not offered.</source>
        <translation>服务器启用了未提供的扩展。</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>请求超时。</translation>
    </message>
    <message>
        <source>The connection was closed with code %1.</source>
        <translation>连接已以代码 %1 关闭。</translation>
    </message>
    <message>
        <source>The server closed the connection without a close frame.</source>
        <translation>服务器未发送关闭帧就关闭了连接。</translation>
    </message>
    <message>
        <source>The server closed the connection during the handshake.</source>
        <translation>服务器在握手期间关闭了连接。</translation>
    </message>
    <message>
        <source>Please complete the human verification and try again.</source>
        <translation>请完成人机验证后重试。</translation>
    </message>
    <message>
        <source>Human verification is unavailable. Please try again.</source>
        <translation>人机验证暂不可用，请重试。</translation>
    </message>
    <message>
        <source>This provider could not verify your email. Please sign in using an email code.</source>
        <translation>此登录方式无法验证你的电子邮件地址，请使用电子邮件验证码登录。</translation>
    </message>
    <message>
        <source>Apple sign-in expired. Please start again.</source>
        <translation>Apple 登录已过期，请重新开始。</translation>
    </message>
    <message>
        <source>Could not complete Apple sign-in. Please try again.</source>
        <translation>无法完成 Apple 登录，请重试。</translation>
    </message>
    <message>
        <source>Your previous Apple sign-in is still being removed. Try again later, or use Google or email.</source>
        <translation>你之前的 Apple 登录仍在移除中。请稍后重试，或使用 Google 或电子邮件登录。</translation>
    </message>
    <message>
        <source>This computer is offline or no longer available in your account.</source>
        <translation>这台电脑已离线，或已不在你的账户中。</translation>
    </message>
    <message>
        <source>This device is no longer available in your account. Refresh devices and try again.</source>
        <translation>此设备已不在你的账户中。请刷新设备列表后重试。</translation>
    </message>
    <message>
        <source>Your account has reached its limit of 20 remote connections. End another connection and try again.</source>
        <translation>你的账户已达到 20 个远程连接的上限。请结束其他连接后重试。</translation>
    </message>
    <message>
        <source>This computer already has a remote connection. End it before connecting again.</source>
        <translation>这台电脑已有一个远程连接。请先结束该连接再重新连接。</translation>
    </message>
    <message>
        <source>Another device connected to this computer and ended this connection.</source>
        <translation>另一台设备连接了这台电脑，并结束了此连接。</translation>
    </message>
    <message>
        <source>Remote control is unavailable on this computer. Turn it on and check its permissions.</source>
        <translation>这台电脑上的远程控制不可用。请开启远程控制并检查其权限。</translation>
    </message>
    <message>
        <source>This remote connection is no longer authorized.</source>
        <translation>此远程连接已不再获得授权。</translation>
    </message>
    <message>
        <source>Connection authorization expired. Please connect again.</source>
        <translation>连接授权已过期，请重新连接。</translation>
    </message>
    <message>
        <source>This address belongs to a different device. Check the address and try again.</source>
        <translation>此地址属于另一台设备。请检查地址后重试。</translation>
    </message>
    <message>
        <source>The code is incorrect or expired. Please try again.</source>
        <translation>验证码不正确或已过期，请重试。</translation>
    </message>
    <message>
        <source>Google sign-in expired. Please start again.</source>
        <translation>Google 登录已过期，请重新开始。</translation>
    </message>
    <message>
        <source>Google sign-in is not configured in this build. Update the app or use email.</source>
        <translation>此版本未配置 Google 登录。请更新应用或使用电子邮件登录。</translation>
    </message>
    <message>
        <source>This sign-in method is unavailable. Please use email.</source>
        <translation>此登录方式不可用，请使用电子邮件登录。</translation>
    </message>
    <message>
        <source>Could not open your browser. Check your default browser and try again.</source>
        <translation>无法打开浏览器。请检查默认浏览器后重试。</translation>
    </message>
    <message>
        <source>Return to the sign-in window and try again.</source>
        <translation>请回到登录窗口后重试。</translation>
    </message>
    <message>
        <source>Could not complete Google sign-in. Please try again later.</source>
        <translation>无法完成 Google 登录，请稍后重试。</translation>
    </message>
    <message>
        <source>Too many attempts. Please try again later.</source>
        <translation>尝试次数过多，请稍后重试。</translation>
    </message>
    <message>
        <source>This test build only accepts registered test email addresses.</source>
        <translation>此测试版本只接受已登记的测试电子邮件地址。</translation>
    </message>
    <message>
        <source>Your session expired. Please sign in again.</source>
        <translation>你的登录已过期，请重新登录。</translation>
    </message>
    <message>
        <source>Sign out and sign in again before removing another device.</source>
        <translation>移除其他设备前，请先退出登录再重新登录。</translation>
    </message>
    <message>
        <source>Could not finish signing in on this device. Retry or use a different account.</source>
        <translation>无法在此设备上完成登录。请重试或使用其他账户。</translation>
    </message>
    <message>
        <source>Account service environment mismatch. Please update the app.</source>
        <translation>账户服务环境不匹配，请更新应用。</translation>
    </message>
    <message>
        <source>Could not reach the account service. Please try again.</source>
        <translation>无法连接账户服务，请重试。</translation>
    </message>
    <message>
        <source>Use a device name of 1–80 characters without control characters.</source>
        <translation>设备名称须为 1–80 个字符，且不含控制字符。</translation>
    </message>
    <message>
        <source>Podman&apos;s storage.conf names no folders for its containers. Add runroot and graphroot under [storage] in storage.conf (scripts/setup-containers writes both), or remove the file to use Podman&apos;s defaults.</source>
        <translation>Podman 的 storage.conf 没有指定容器所用的文件夹。请在 storage.conf 的 [storage] 下添加 runroot 和 graphroot（scripts/setup-containers 会写入这两项），或删除该文件以使用 Podman 的默认设置。</translation>
    </message>
    <message>
        <source>The container tool did not answer. Change what the line below names, then check again.</source>
        <translation>Podman 没有响应。请按下面一行所说的进行更改，然后再检查一次。</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation>零 KB</translation>
    </message>
    <message numerus="yes">
        <source>%lld bytes</source>
        <translation>
            <numerusform>%lld 字节</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <translation>刚刚</translation>
    </message>
    <message numerus="yes">
        <source>%lld min ago</source>
        <translation>
            <numerusform>%lld 分钟前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld hr ago</source>
        <translation>
            <numerusform>%lld 小时前</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>昨天</translation>
    </message>
    <message numerus="yes">
        <source>%lld days ago</source>
        <translation>
            <numerusform>%lld 天前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld wk ago</source>
        <translation>
            <numerusform>%lld 周前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld mo ago</source>
        <translation>
            <numerusform>%lld 个月前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld yr ago</source>
        <translation>
            <numerusform>%lld 年前</numerusform>
        </translation>
    </message>
    <message>
        <source>Incomplete</source>
        <translation>不完整</translation>
    </message>
    <message>
        <source>Hide Sidebar</source>
        <translation>隐藏边栏</translation>
    </message>
    <message>
        <source>Show Sidebar</source>
        <translation>显示边栏</translation>
    </message>
    <message>
        <source>Show Response Below</source>
        <translation>在下方显示响应</translation>
    </message>
    <message>
        <source>Show Response Beside</source>
        <translation>在旁边显示响应</translation>
    </message>
    <message>
        <source>Unsaved request</source>
        <translation>未保存的请求</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>服务器未能及时响应。</translation>
    </message>
    <message>
        <source>The server could not be reached.</source>
        <translation>无法连接到服务器。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted.</source>
        <translation>服务器的证书不受信任。</translation>
    </message>
    <message>
        <source>The server&apos;s redirect cannot be followed.</source>
        <translation>无法跟随服务器的重定向。</translation>
    </message>
    <message>
        <source>The file is larger than the server said it would be.</source>
        <translation>文件比服务器声明的更大。</translation>
    </message>
    <message>
        <source>The server&apos;s compressed answer unpacks to far more than it sent.</source>
        <translation>服务器的压缩应答解压后远超过它所发送的数据量。</translation>
    </message>
    <message>
        <source>The server redirected the handshake to %1, which is not a WebSocket address.</source>
        <translation>服务器将握手重定向到 %1，这不是 WebSocket 地址。</translation>
    </message>
    <message>
        <source>The server redirected the handshake too many times.</source>
        <translation>服务器重定向握手的次数过多。</translation>
    </message>
    <message>
        <source>Redirected (HTTP %@) to %@</source>
        <translation>已重定向（HTTP %@）到 %@</translation>
    </message>
    <message>
        <source>This repository’s folder is missing. Remove it from the list, or locate the folder if it moved.</source>
        <translation>此仓库的文件夹不见了。请将其从列表中移除；如果文件夹已移动，请找到它的新位置。</translation>
    </message>
    <message>
        <source>Git needs your name and email address to commit: set them with “git config --global user.name” and “git config --global user.email” in a terminal (without --global for this repository alone).</source>
        <translation>Git 需要你的姓名和电子邮件地址才能提交：请在终端中用“git config --global user.name”和“git config --global user.email”设置（仅用于此仓库时不加 --global）。</translation>
    </message>
    <message>
        <source>Choose the repository’s folder where it is now</source>
        <translation>选择此仓库文件夹现在所在的位置</translation>
    </message>
    <message>
        <source>Locked: %@</source>
        <translation>已锁定：%@</translation>
    </message>
    <message>
        <source>%1$@: %2$@</source>
        <translation>%1$@：%2$@</translation>
    </message>
    <message>
        <source>This file was not opened: it declares an XML document type, which office documents never do.</source>
        <translation>此文件未打开：它声明了 XML 文档类型，而办公文档从不这样做。</translation>
    </message>
    <message>
        <source>This file was not opened: it holds parts whose names lead outside of it.</source>
        <translation>此文件未打开：其中有部件的名称指向文件之外。</translation>
    </message>
    <message>
        <source>This file was not opened: it unpacks to more than 1 GB.</source>
        <translation>此文件未打开：解压后超过 1 GB。</translation>
    </message>
    <message>
        <source>This file is damaged and could not be read as an office document.</source>
        <translation>此文件已损坏，无法作为办公文档读取。</translation>
    </message>
    <message>
        <source>Choose an empty folder to move the notes to</source>
        <translation>选择要将笔记移入的空文件夹</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>所有文件</translation>
    </message>
    <message>
        <source>The translation service does not offer translations into %@.</source>
        <translation>翻译服务不提供译为%@的翻译。</translation>
    </message>
    <message>
        <source>The translation service does not offer %1$@ to %2$@.</source>
        <translation>翻译服务不提供从%1$@到%2$@的翻译。</translation>
    </message>
    <message>
        <source>“%1” could not be placed: a folder on its way on the receiving computer was replaced by a link or removed. Send the item again to receive it anew.</source>
        <translation>无法放置“%1”：接收端电脑上其所在路径中的某个文件夹已被替换为链接或已被删除。请重新发送该项目以重新接收。</translation>
    </message>
    <message>
        <source>Could not open TCP port %1 for audio on the controlled Mac. Check the port and reconnect.</source>
        <translation>无法在被控制的电脑上打开用于音频的 TCP 端口 %1。请检查该端口后重新连接。</translation>
    </message>
    <message>
        <source>Enable Accessibility permission on the Mac to move windows and send remote input.</source>
        <translation>请在远程电脑上启用辅助功能权限，以便移动窗口并发送远程输入。</translation>
    </message>
    <message>
        <source>Could not start the Mac video encoder.</source>
        <translation>无法启动视频编码器。</translation>
    </message>
    <message>
        <source>Update Brimvale on both Macs to edit repository files.</source>
        <translation>请在两台电脑上都更新 Brimvale，以编辑仓库文件。</translation>
    </message>
    <message>
        <source>This computer has no network address to offer the other computer. Connect it to a network, then try again.</source>
        <translation>这台电脑没有可提供给另一台电脑的网络地址。请将它连接到网络，然后重试。</translation>
    </message>
    <message>
        <source>Share a keyboard and mouse between two computers over the local network.</source>
        <translation>通过局域网在两台电脑之间共享键盘和鼠标。</translation>
    </message>
    <message>
        <source>The damaged copy is kept as “%@”.</source>
        <translation>损坏的副本保存为“%@”。</translation>
    </message>
    <message>
        <source>The settings could not be read whole and were set aside as “%@”. The settings that could be read are kept; the others are back to their defaults.</source>
        <translation>设置无法完整读取，已另存为“%@”。能读取的设置已保留，其余设置恢复为默认值。</translation>
    </message>
    <message>
        <source>A document could not be read and was set aside as “%@”. The other documents are listed as before.</source>
        <translation>有一个文稿无法读取，已另存为“%@”。其他文稿照常列出。</translation>
    </message>
    <message>
        <source>The list of files opened from outside the library could not be read and was set aside as “%@”. Drafts of those files can still be exported as copies.</source>
        <translation>从文件库以外打开的文件列表无法读取，已另存为“%@”。这些文件的草稿仍可导出为副本。</translation>
    </message>
    <message>
        <source>Saved downloads could not be read and were set aside as “%@”. The list starts empty.</source>
        <translation>已保存的下载无法读取，已另存为“%@”。列表从空开始。</translation>
    </message>
    <message>
        <source>The downloads settings could not be read and were set aside as “%@”. The defaults are used until you change them.</source>
        <translation>下载设置无法读取，已另存为“%@”。在你更改之前使用默认值。</translation>
    </message>
    <message>
        <source>Saved downloads could not be read. %@ They are left as they are, and the list is not saved over them.</source>
        <translation>已保存的下载无法读取。%@ 它们保持原样，列表不会覆盖保存它们。</translation>
    </message>
    <message>
        <source>The downloads settings could not be read. %@ They are left as they are, and changes are not saved over them.</source>
        <translation>下载设置无法读取。%@ 它们保持原样，更改不会覆盖保存它们。</translation>
    </message>
    <message>
        <source>The download list could not be saved. %@ It is kept while Brimvale runs and saved again as soon as it can be.</source>
        <translation>下载列表无法保存。%@ Brimvale 运行期间会保留它，并在可以保存时立即再次保存。</translation>
    </message>
    <message>
        <source>The downloads settings could not be saved. %@</source>
        <translation>下载设置无法保存。%@</translation>
    </message>
    <message>
        <source>Set Aside and Use the Service’s Copy</source>
        <translation>另存并使用服务上的副本</translation>
    </message>
    <message>
        <source>Saved tasks could not be read</source>
        <translation>无法读取已保存的任务</translation>
    </message>
    <message>
        <source>The tasks saved on this computer could not be read and were set aside as “%@”. The board shows the service&apos;s copy; changes that were not uploaded are only in that file.</source>
        <translation>此电脑上保存的任务无法读取，已另存为“%@”。看板显示服务上的副本；尚未上传的更改只在该文件中。</translation>
    </message>
    <message>
        <source>The tasks saved on this computer could not be read: %@ Nothing is written over them; set them aside to work with the service&apos;s copy.</source>
        <translation>此电脑上保存的任务无法读取：%@ 不会有任何内容覆盖它们；将它们另存后即可使用服务上的副本。</translation>
    </message>
    <message>
        <source>The terminal layout could not be read and was set aside as “%@”. The terminal starts with its default layout, and your changes are saved again.</source>
        <translation>终端布局无法读取，已另存为“%@”。终端以默认布局启动，你的更改会重新保存。</translation>
    </message>
    <message>
        <source>Choose languages the service offers.</source>
        <translation>请选择翻译服务提供的语言。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: its folder “%2$@” is on a read-only file system. Use Export a Copy… to keep your edits in another folder.</source>
        <translation>无法保存“%1$@”：它的文件夹“%2$@”位于只读文件系统上。请使用“导出副本…”将编辑保存到其他文件夹。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: Brimvale is not allowed to write in its folder “%2$@”. Use Export a Copy… to keep your edits in another folder.</source>
        <translation>无法保存“%1$@”：Brimvale 无权写入它的文件夹“%2$@”。请使用“导出副本…”将编辑保存到其他文件夹。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: the disk that holds its folder “%2$@” is full. Free some space, or use Export a Copy… to keep your edits on another disk.</source>
        <translation>无法保存“%1$@”：存放其文件夹“%2$@”的磁盘已满。请释放一些空间，或使用“导出副本…”将编辑保存到其他磁盘。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: it is no longer in its folder “%2$@”; another program moved or deleted it. Use Export a Copy… to keep your edits.</source>
        <translation>无法保存“%1$@”：它已不在其文件夹“%2$@”中，另一个程序移动或删除了它。请使用“导出副本…”保留你的编辑。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved in its folder “%2$@” (%3$@). Use Export a Copy… to keep your edits in another folder.</source>
        <translation>无法将“%1$@”保存到它的文件夹“%2$@”（%3$@）。请使用“导出副本…”将编辑保存到其他文件夹。</translation>
    </message>
    <message>
        <source>No draft could be kept: the drafts folder “%@” is on a read-only file system.</source>
        <translation>无法保留草稿：草稿文件夹“%@”位于只读文件系统上。</translation>
    </message>
    <message>
        <source>No draft could be kept: Brimvale is not allowed to write in the drafts folder “%@”.</source>
        <translation>无法保留草稿：Brimvale 无权写入草稿文件夹“%@”。</translation>
    </message>
    <message>
        <source>No draft could be kept: the disk that holds the drafts folder “%@” is full.</source>
        <translation>无法保留草稿：存放草稿文件夹“%@”的磁盘已满。</translation>
    </message>
    <message>
        <source>No draft could be kept in the drafts folder “%1$@” (%2$@).</source>
        <translation>无法在草稿文件夹“%1$@”中保留草稿（%2$@）。</translation>
    </message>
    <message>
        <source>The tasks folder is read-only</source>
        <translation>任务文件夹为只读</translation>
    </message>
    <message>
        <source>No permission to write the tasks folder</source>
        <translation>无权写入任务文件夹</translation>
    </message>
    <message>
        <source>The disk is full</source>
        <translation>磁盘已满</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>Tasks are not being saved on this computer</source>
        <translation>任务未保存在这台电脑上</translation>
    </message>
    <message>
        <source>No local changes</source>
        <translation>没有本地更改</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: the folder “%@” is on a read-only file system, so changes and refreshes are not kept.</source>
        <translation>无法在此设备上保存任务：文件夹“%@”位于只读文件系统上，因此更改和刷新都不会保留。</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: Brimvale is not allowed to write in the folder “%@”, so changes and refreshes are not kept.</source>
        <translation>无法在此设备上保存任务：Brimvale 无权写入文件夹“%@”，因此更改和刷新都不会保留。</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: %@</source>
        <translation>无法在此设备上保存任务：%@</translation>
    </message>
    <message>
        <source>The capture history index was damaged; your saved files are unchanged. The damaged index was kept beside it as “%@”.</source>
        <translation>截图历史索引已损坏；你保存的文件没有变化。损坏的索引已在旁边另存为：“%@”。</translation>
    </message>
    <message>
        <source>Terminal Layout Could Not Be Saved</source>
        <translation>无法保存终端布局</translation>
    </message>
    <message>
        <source>Terminal Layout Could Not Be Loaded</source>
        <translation>无法载入终端布局</translation>
    </message>
    <message>
        <source>The folder “%@” is on a read-only file system. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>文件夹“%@”位于只读文件系统上。你的项目、标签页和窗格照常可用，但下次启动时不会保留。</translation>
    </message>
    <message>
        <source>Brimvale is not allowed to write in the folder “%@”. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>Brimvale 无权写入文件夹“%@”。你的项目、标签页和窗格照常可用，但下次启动时不会保留。</translation>
    </message>
    <message>
        <source>The disk that holds the folder “%@” is full. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>存放文件夹“%@”的磁盘已满。你的项目、标签页和窗格照常可用，但下次启动时不会保留。</translation>
    </message>
    <message>
        <source>MP4 · up to 30 fps</source>
        <translation>MP4 · 最高 30 帧/秒</translation>
    </message>
    <message>
        <source>MP4 · up to 30 fps · Saved automatically.</source>
        <translation>MP4 · 最高 30 帧/秒 · 自动保存。</translation>
    </message>
    <message>
        <source>What arrived is kept in “%@”, and the transfer goes on there when the item is sent again.</source>
        <translation>已收到的内容保留在“%@”中，再次发送该项目时会在那里继续传输。</translation>
    </message>
    <message>
        <source>Could not start remote control: another program is using port %1 on this computer. Quit that program, then turn remote control off and on again.</source>
        <translation>无法启动远程控制：此电脑上的另一个程序正在使用端口 %1。请退出该程序，然后关闭再重新打开远程控制。</translation>
    </message>
    <message>
        <source>This computer&apos;s X server cannot make its screen larger, so there is no room for the virtual display of App Windows at the size the controller asked for. Start this X server with a larger screen (for an Xvfb, for example &quot;-screen 0 4096x2160x24&quot;), or choose a smaller resolution or the Desktop on the controller.</source>
        <translation>此电脑的 X 服务器无法扩大屏幕，因此没有空间以控制端要求的尺寸放置“应用窗口”的虚拟显示器。请以更大的屏幕启动此 X 服务器（例如 Xvfb 使用 &quot;-screen 0 4096x2160x24&quot;），或在控制端选择较小的分辨率或“桌面”。</translation>
    </message>
    <message>
        <source>This computer&apos;s X server has no free output for the virtual display of App Windows, and the pointer can only reach what an output shows. Choose the Desktop on the controller instead, or give this X server a spare output (an unused connector of its graphics card, or another output of Xorg&apos;s dummy driver).</source>
        <translation>此电脑的 X 服务器没有可用的空闲输出来显示“应用窗口”的虚拟显示器，而指针只能到达输出所显示的区域。请改为在控制端选择“桌面”，或为此 X 服务器提供一个空闲输出（显卡上未使用的接口，或 Xorg dummy 驱动的另一个输出）。</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>配对</translation>
    </message>
    <message>
        <source>Saved pairing code</source>
        <translation>已保存的配对码</translation>
    </message>
    <message>
        <source>Change completion status?</source>
        <translation>更改完成状态？</translation>
    </message>
    <message>
        <source>Keep a completed status</source>
        <translation>保留一个已完成状态</translation>
    </message>
    <message>
        <source>Choose a replacement status</source>
        <translation>选择替代状态</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>删除任务？</translation>
    </message>
    <message>
        <source>Delete %@?</source>
        <translation>删除“%@”？</translation>
    </message>
    <message>
        <source>Close task details</source>
        <translation>关闭任务详情</translation>
    </message>
    <message>
        <source>Find projects</source>
        <translation>查找项目</translation>
    </message>
    <message>
        <source>Close task statuses</source>
        <translation>关闭任务状态</translation>
    </message>
    <message>
        <source>Close projects</source>
        <translation>关闭项目</translation>
    </message>
    <message>
        <source>Rename project</source>
        <translation>重命名项目</translation>
    </message>
    <message>
        <source>Edit status</source>
        <translation>编辑状态</translation>
    </message>
    <message>
        <source>Keyboard &amp; Mouse</source>
        <translation>键盘和鼠标</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Remote control could not start</source>
        <translation>无法启动远程控制</translation>
    </message>
    <message>
        <source>The code shows once remote control starts.</source>
        <translation>远程控制启动后将显示代码。</translation>
    </message>
    <message>
        <source>%1 stopped sharing this content.</source>
        <translation>%1 已停止共享此内容。</translation>
    </message>
    <message>
        <source>“%1” could not be sent: it could not be read on this computer.</source>
        <translation>无法发送“%1”：无法在这台电脑上读取它。</translation>
    </message>
    <message>
        <source>“%1” could not be sent: it was moved or deleted on this computer.</source>
        <translation>无法发送“%1”：它已在这台电脑上被移动或删除。</translation>
    </message>
    <message>
        <source>“%1” could not be sent: this computer is not allowed to read it.</source>
        <translation>无法发送“%1”：这台电脑无权读取它。</translation>
    </message>
    <message>
        <source>“%1$@” could not be read and was set aside as “%2$@”. The other documents are listed as before.</source>
        <translation>“%1$@”无法读取，已另存为“%2$@”。其他文稿照常列出。</translation>
    </message>
    <message>
        <source>MP4 · the last recording has %lld fps on average · Saved automatically.</source>
        <translation>MP4 · 上次录制平均 %lld 帧/秒 · 自动保存。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate isn&apos;t trusted. For a self-signed certificate, enable Allow insecure TLS in Options.</source>
        <translation>服务器的证书不受信任。如果是自签名证书，请在“选项”中启用“允许不安全的 TLS”。</translation>
    </message>
    <message>
        <source>The request failed.</source>
        <translation>请求失败。</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2. Brimvale keeps %3 free there.</source>
        <translation>请在 %2 中至少再释放 %1。Brimvale 会在那里保留 %3 的可用空间。</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2. Downloads running there still need %3, and Brimvale keeps %4 free.</source>
        <translation>请在 %2 中至少再释放 %1。那里正在进行的下载还需要 %3，且 Brimvale 会保留 %4 的可用空间。</translation>
    </message>
    <message>
        <source>Free some space in %1. Brimvale keeps %2 free there.</source>
        <translation>请在 %1 中释放一些空间。Brimvale 会在那里保留 %2 的可用空间。</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2.</source>
        <translation>请在 %2 中至少再释放 %1。</translation>
    </message>
    <message>
        <source>Free some space in %1.</source>
        <translation>请在 %1 中释放一些空间。</translation>
    </message>
    <message>
        <source>There is not enough free space in &quot;%1&quot;, where Brimvale keeps the progress of its downloads.</source>
        <translation>“%1”的可用空间不足，Brimvale 在那里保存下载进度。</translation>
    </message>
    <message>
        <source>Nothing can be written in &quot;%1&quot;, where Brimvale keeps the progress of its downloads.</source>
        <translation>无法在“%1”中写入任何内容，Brimvale 在那里保存下载进度。</translation>
    </message>
    <message>
        <source>The server announced %1 bytes, and the body it sent is larger.</source>
        <translation>服务器声明为 %1 字节，但它发送的内容更大。</translation>
    </message>
    <message>
        <source>Saved as the server sent it, packed with %1: it unpacks to far more than it sent.</source>
        <translation>已按服务器发送的原样保存（以 %1 压缩）：解压后远超过它所发送的数据量。</translation>
    </message>
    <message>
        <source>The torrent file could not be read.</source>
        <translation>无法读取种子文件。</translation>
    </message>
    <message>
        <source>The torrent file is too large.</source>
        <translation>种子文件过大。</translation>
    </message>
    <message>
        <source>The server&apos;s answer has a NUL byte in a header line.</source>
        <translation>服务器的应答在某个标头行中含有 NUL 字节。</translation>
    </message>
    <message>
        <source>The server&apos;s answer breaks the rules of HTTP.</source>
        <translation>服务器的应答不符合 HTTP 的规则。</translation>
    </message>
    <message>
        <source>The server closed the connection without answering.</source>
        <translation>服务器未作应答就关闭了连接。</translation>
    </message>
    <message>
        <source>The connection broke while the answer was arriving.</source>
        <translation>接收应答时连接中断。</translation>
    </message>
    <message>
        <source>The connection broke while the request was being sent.</source>
        <translation>发送请求时连接中断。</translation>
    </message>
    <message>
        <source>Nothing accepted a connection at %1.</source>
        <translation>%1 上没有任何程序接受连接。</translation>
    </message>
    <message>
        <source>The name %1 could not be found.</source>
        <translation>找不到名称 %1。</translation>
    </message>
    <message>
        <source>The secure connection could not be set up.</source>
        <translation>无法建立安全连接。</translation>
    </message>
    <message>
        <source>The server&apos;s HTTP/2 stream failed.</source>
        <translation>服务器的 HTTP/2 流失败。</translation>
    </message>
    <message>
        <source>The server redirected too many times (the last hop pointed to %1).</source>
        <translation>服务器重定向的次数过多（最后一次指向 %1）。</translation>
    </message>
    <message>
        <source>The server redirected from https to plain http (%1), which is not followed.</source>
        <translation>服务器从 https 重定向到了普通的 http（%1），不会跟随。</translation>
    </message>
    <message>
        <source>The server redirected to %1, which is not an http or https address.</source>
        <translation>服务器重定向到了 %1，它不是 http 或 https 地址。</translation>
    </message>
    <message>
        <source>The server redirected to an address too long to follow.</source>
        <translation>服务器重定向到的地址过长，无法跟随。</translation>
    </message>
    <message>
        <source>The server answered %1 without a new address.</source>
        <translation>服务器应答了 %1，但没有给出新地址。</translation>
    </message>
    <message>
        <source>The response&apos;s headers are larger than %1 KB.</source>
        <translation>响应的标头大于 %1 KB。</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken: %1</source>
        <translation>正文的分块格式已损坏：%1</translation>
    </message>
    <message>
        <source>The response ended before the whole body arrived: %1</source>
        <translation>响应在正文完整到达之前就结束了：%1</translation>
    </message>
    <message>
        <source>The body unpacked past %1 from %2 received.</source>
        <translation>收到 %2 后，正文解压超过了 %1。</translation>
    </message>
    <message>
        <source>The response&apos;s %1 data is damaged.</source>
        <translation>响应的 %1 数据已损坏。</translation>
    </message>
    <message>
        <source>The response ended in the middle of its %1 data.</source>
        <translation>响应在其 %1 数据的中途结束。</translation>
    </message>
    <message>
        <source>Nothing arrived within the time-out (%1 s).</source>
        <translation>在超时时间（%1 秒）内没有收到任何数据。</translation>
    </message>
    <message>
        <source>The server took more than %1 s to send the response&apos;s headers.</source>
        <translation>服务器发送响应标头用了超过 %1 秒。</translation>
    </message>
    <message>
        <source>The transfer was stopped.</source>
        <translation>传输已停止。</translation>
    </message>
    <message>
        <source>Tracking %@</source>
        <translation>跟踪 %@</translation>
    </message>
    <message>
        <source>Target: %@</source>
        <translation>目标：%@</translation>
    </message>
    <message>
        <source>Choose a repository folder on the remote computer (%@), or clone one there from a Git URL, to manage branches and commits.</source>
        <translation>选择远程电脑（%@）上的仓库文件夹，或从 Git URL 克隆一个仓库到远程电脑，以管理分支和提交。</translation>
    </message>
    <message>
        <source>Choose a repository folder on this computer (%@), or clone one there from a Git URL, to manage branches and commits.</source>
        <translation>选择这台电脑（%@）上的仓库文件夹，或从 Git URL 克隆一个仓库到这台电脑，以管理分支和提交。</translation>
    </message>
    <message>
        <source>The other computer turned remote control off.</source>
        <translation>另一台电脑关闭了远程控制。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: the disk is full.</source>
        <translation>无法写入文件“%@”：磁盘已满。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its disk is read-only.</source>
        <translation>无法写入文件“%@”：它所在的磁盘是只读的。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: Brimvale is not allowed to write in its folder.</source>
        <translation>无法写入文件“%@”：Brimvale 无权在它所在的文件夹中写入。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: a folder has its name.</source>
        <translation>无法写入文件“%@”：已有同名的文件夹。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its folder is missing.</source>
        <translation>无法写入文件“%@”：它所在的文件夹不存在。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its name is too long.</source>
        <translation>无法写入文件“%@”：它的名称太长。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: the disk reported an error.</source>
        <translation>无法写入文件“%@”：磁盘报告了错误。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written (%@).</source>
        <translation>无法写入文件“%@”（%@）。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read (%@).</source>
        <translation>无法读取文件“%@”（%@）。</translation>
    </message>
    <message>
        <source>The file “%@” is not a regular file.</source>
        <translation>文件“%@”不是普通文件。</translation>
    </message>
    <message>
        <source>The file “%@” is larger than %@ bytes.</source>
        <translation>文件“%@”大于 %@ 字节。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read, so it is not written over.</source>
        <translation>无法读取文件“%@”，因此不会覆盖它。</translation>
    </message>
    <message>
        <source>The folder “%@” could not be created (%@).</source>
        <translation>无法创建文件夹“%@”（%@）。</translation>
    </message>
    <message>
        <source>The damaged file “%@” could not be moved aside (%@).</source>
        <translation>无法移开损坏的文件“%@”（%@）。</translation>
    </message>
    <message>
        <source>The folder of the file “%@” could not be synced (%@).</source>
        <translation>无法同步文件“%@”所在的文件夹（%@）。</translation>
    </message>
    <message>
        <source>Environment name</source>
        <translation>环境名称</translation>
    </message>
    <message>
        <source>The network library stopped the transfer with its error %1.</source>
        <translation>网络库以错误 %1 中止了传输。</translation>
    </message>
    <message>
        <source>%1 turned remote control off.</source>
        <translation>%1 关闭了远程控制。</translation>
    </message>
    <message>
        <source>Branch name</source>
        <translation>分支名称</translation>
    </message>
    <message>
        <source>Changes of the selected file</source>
        <translation>所选文件的更改</translation>
    </message>
    <message>
        <source>Sync status</source>
        <translation>同步状态</translation>
    </message>
    <message>
        <source>No connection to %1 could be made within the time-out (%2 s).</source>
        <translation>在超时时间（%2 秒）内无法连接到 %1。</translation>
    </message>
    <message>
        <source>The proxy&apos;s name could not be found.</source>
        <translation>找不到代理服务器的名称。</translation>
    </message>
    <message>
        <source>The address %1 is not an http or https address.</source>
        <translation>地址 %1 不是 http 或 https 地址。</translation>
    </message>
    <message>
        <source>The address %1 cannot be read.</source>
        <translation>无法读取地址 %1。</translation>
    </message>
    <message>
        <source>The certificate of %1 has expired.</source>
        <translation>%1 的证书已过期。</translation>
    </message>
    <message>
        <source>The certificate of %1 is not valid yet.</source>
        <translation>%1 的证书尚未生效。</translation>
    </message>
    <message>
        <source>The certificate of %1 is self-signed.</source>
        <translation>%1 的证书是自签名证书。</translation>
    </message>
    <message>
        <source>The certificate of %1 was issued by an authority this computer does not trust.</source>
        <translation>%1 的证书由这台电脑不信任的机构签发。</translation>
    </message>
    <message>
        <source>The certificate of %1 was made for another name.</source>
        <translation>%1 的证书是为另一个名称签发的。</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted.</source>
        <translation>%1 的证书不受信任。</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken %1 into the body.</source>
        <translation>正文的分块编码在收到 %1 后损坏。</translation>
    </message>
    <message>
        <source>The response ended %1 short of the %2 it announced.</source>
        <translation>响应提前结束：声明 %2，还差 %1。</translation>
    </message>
    <message>
        <source>The connection closed after %1, before the body was complete.</source>
        <translation>连接在收到 %1 后关闭，正文不完整。</translation>
    </message>
    <message>
        <source>Changed files</source>
        <translation>已更改的文件</translation>
    </message>
    <message>
        <source>Message from Git</source>
        <translation>Git 的消息</translation>
    </message>
    <message>
        <source>Saved passwords, tokens and API keys could not be read from the credential vault.</source>
        <translation>无法从密钥环读取已保存的密码、令牌和 API 密钥。</translation>
    </message>
    <message>
        <source>Saved passwords, tokens and API keys could not be stored in the credential vault, so they were not saved.</source>
        <translation>已保存的密码、令牌和 API 密钥无法存入密钥环，因此未保存。</translation>
    </message>
    <message>
        <source>Comparison result</source>
        <translation>比较结果</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>麦克风已断开</translation>
    </message>
    <message>
        <source>Connecting microphone…</source>
        <translation>正在连接麦克风…</translation>
    </message>
    <message>
        <source>Reconnecting microphone…</source>
        <translation>正在重新连接麦克风…</translation>
    </message>
    <message>
        <source>Voice will use this device’s microphone</source>
        <translation>语音将使用此设备的麦克风</translation>
    </message>
    <message>
        <source>Using this device’s microphone</source>
        <translation>正在使用此设备的麦克风</translation>
    </message>
    <message>
        <source>Remote microphone connection unavailable. Tap a voice button to retry.</source>
        <translation>远程麦克风连接不可用。请点按语音按钮重试。</translation>
    </message>
    <message>
        <source>Could not connect the remote microphone.</source>
        <translation>无法连接远程麦克风。</translation>
    </message>
    <message>
        <source>Update Brimvale on the computer to use this device’s microphone.</source>
        <translation>请在电脑上更新 Brimvale，以使用此设备的麦克风。</translation>
    </message>
    <message>
        <source>Timed out connecting the microphone to the computer.</source>
        <translation>将麦克风连接到电脑时超时。</translation>
    </message>
    <message>
        <source>Install the Brimvale remote microphone component on the controlled computer, then restart control. The computer&apos;s own microphone will not be used as a fallback.</source>
        <translation>请在被控制的电脑上安装 Brimvale 远程麦克风组件，然后重新开始控制。不会改用该电脑自己的麦克风。</translation>
    </message>
    <message>
        <source>No sound server answers on the controlled computer (PulseAudio or PipeWire), so this microphone cannot be used there. Start the sound server on that computer (for example with &quot;systemctl --user start pipewire-pulse&quot; or &quot;pulseaudio --start&quot;), then restart control. The mouse and keyboard work without it.</source>
        <translation>被控制的电脑上没有声音服务器响应（PulseAudio 或 PipeWire），因此无法在那里使用此麦克风。请在那台电脑上启动声音服务器（例如运行“systemctl --user start pipewire-pulse”或“pulseaudio --start”），然后重新开始控制。鼠标和键盘无需它也能使用。</translation>
    </message>
    <message>
        <source>Could not switch the computer&apos;s audio input to the controlling device&apos;s microphone.</source>
        <translation>无法将电脑的音频输入切换到控制设备的麦克风。</translation>
    </message>
    <message>
        <source>Could not prepare the controlling device&apos;s microphone input. Recording has not started on the computer.</source>
        <translation>无法准备控制设备的麦克风输入。电脑上尚未开始录音。</translation>
    </message>
    <message>
        <source>Another Brimvale on the controlled computer is using its remote microphone input. Quit it there, then restart control.</source>
        <translation>被控制的电脑上另一个 Brimvale 正在使用其远程麦克风输入。请先在那里退出它，然后重新开始控制。</translation>
    </message>
    <message>
        <source>Could not prepare the remote microphone input.</source>
        <translation>无法准备远程麦克风输入。</translation>
    </message>
    <message>
        <source>The previous remote app is still recording. End its dictation or voice chat before starting new voice input.</source>
        <translation>上一个远程应用仍在录音。请先结束它的听写或语音聊天，再开始新的语音输入。</translation>
    </message>
    <message>
        <source>Open a folder on this device first.</source>
        <translation>请先打开此设备上的一个文件夹。</translation>
    </message>
    <message>
        <source>What you import is copied into the folder shown.</source>
        <translation>导入的内容会拷贝到当前显示的文件夹中。</translation>
    </message>
    <message>
        <source>Copy files or folders from elsewhere on this computer into “%@”?</source>
        <translation>要将此电脑上其他位置的文件或文件夹拷贝到“%@”吗？</translation>
    </message>
    <message>
        <source>“%@” lets you choose one or more files. “%@” lets you choose one or more folders, each copied with everything in it. The originals stay where they are; a name this folder already has gets a number.</source>
        <translation>“%1$@”可选择一个或多个文件。“%2$@”可选择一个或多个文件夹，每个文件夹连同其中的全部内容一起拷贝。原件保留在原处；与此文件夹中已有名称相同的项目会加上编号。</translation>
    </message>
    <message>
        <source>The folder or connection changed. Select the files to delete again.</source>
        <translation>文件夹或连接已更改。请重新选择要删除的文件。</translation>
    </message>
    <message>
        <source>Unsupported filename.</source>
        <translation>不支持的文件名。</translation>
    </message>
    <message>
        <source>choose destination folder</source>
        <translation>选择目标文件夹</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>正在发送</translation>
    </message>
    <message>
        <source>Receiving</source>
        <translation>正在接收</translation>
    </message>
    <message>
        <source>Waiting to transfer</source>
        <translation>等待传输</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Switching to %@</source>
        <translation>正在切换到 %@</translation>
    </message>
    <message>
        <source>Audio off</source>
        <translation>音频已关闭</translation>
    </message>
    <message>
        <source>Connecting audio…</source>
        <translation>正在连接音频…</translation>
    </message>
    <message>
        <source>Playing computer audio</source>
        <translation>正在播放电脑音频</translation>
    </message>
    <message>
        <source>Audio connected. Waiting for computer audio…</source>
        <translation>音频已连接。正在等待电脑音频…</translation>
    </message>
    <message>
        <source>Audio connection interrupted. Turn it on to reconnect.</source>
        <translation>音频连接已中断。请重新打开以重新连接。</translation>
    </message>
    <message>
        <source>Audio connection timed out. Turn it on to reconnect.</source>
        <translation>音频连接超时。请重新打开以重新连接。</translation>
    </message>
    <message>
        <source>Delete &quot;%@&quot;?</source>
        <translation>删除“%@”？</translation>
    </message>
    <message>
        <source>Delete %lld items?</source>
        <translation>删除 %lld 个项目？</translation>
    </message>
    <message>
        <source>Links and app packages are not supported.</source>
        <translation>不支持链接和应用程序包。</translation>
    </message>
    <message>
        <source>The receiving path is not a safe folder.</source>
        <translation>接收路径不是安全的文件夹。</translation>
    </message>
    <message>
        <source>Links and special files are not supported.</source>
        <translation>不支持链接和特殊文件。</translation>
    </message>
    <message>
        <source>The saved transfer record is too large.</source>
        <translation>保存的传输记录过大。</translation>
    </message>
    <message>
        <source>The saved transfer record is damaged.</source>
        <translation>保存的传输记录已损坏。</translation>
    </message>
    <message>
        <source>Choose a receiving folder after updating both devices.</source>
        <translation>请在更新两台设备后选择接收文件夹。</translation>
    </message>
    <message>
        <source>Too many items share the same name. Clean up the receiving folder.</source>
        <translation>同名项目过多。请清理接收文件夹。</translation>
    </message>
    <message>
        <source>Cannot receive invalid file information.</source>
        <translation>无法接收无效的文件信息。</translation>
    </message>
    <message>
        <source>The source does not match the saved transfer.</source>
        <translation>来源与保存的传输不一致。</translation>
    </message>
    <message>
        <source>The saved transfer does not match the file contents.</source>
        <translation>保存的传输与文件内容不一致。</translation>
    </message>
    <message>
        <source>Create the folder first.</source>
        <translation>请先创建文件夹。</translation>
    </message>
    <message>
        <source>Too many folder items or an invalid path.</source>
        <translation>文件夹项目过多或路径无效。</translation>
    </message>
    <message>
        <source>The folder exceeds its declared size.</source>
        <translation>文件夹超出了其声明的大小。</translation>
    </message>
    <message>
        <source>A received file changed. Cancel the transfer and send it again.</source>
        <translation>收到的文件已更改。请取消传输并重新发送。</translation>
    </message>
    <message>
        <source>Could not create the received file.</source>
        <translation>无法创建收到的文件。</translation>
    </message>
    <message>
        <source>Resuming</source>
        <translation>正在继续</translation>
    </message>
    <message>
        <source>Invalid file data.</source>
        <translation>文件数据无效。</translation>
    </message>
    <message>
        <source>Receiving (resumable)</source>
        <translation>正在接收（可继续）</translation>
    </message>
    <message>
        <source>File verification failed. Select the source again to resume.</source>
        <translation>文件校验失败。请重新选择来源以继续。</translation>
    </message>
    <message>
        <source>Receiving next item…</source>
        <translation>正在接收下一个项目…</translation>
    </message>
    <message>
        <source>The source file changed.</source>
        <translation>源文件已更改。</translation>
    </message>
    <message>
        <source>The source file changed. Select it again.</source>
        <translation>源文件已更改。请重新选择它。</translation>
    </message>
    <message>
        <source>Waiting to send</source>
        <translation>等待发送</translation>
    </message>
    <message>
        <source>Paused. Select the same source to resume.</source>
        <translation>已暂停。请选择相同的来源以继续。</translation>
    </message>
    <message>
        <source>Paused. Reconnect to the same device to resume.</source>
        <translation>已暂停。请重新连接到同一台设备以继续。</translation>
    </message>
    <message>
        <source>Receipt confirmation timed out. Reconnect and select the source again.</source>
        <translation>接收确认超时。请重新连接并再次选择来源。</translation>
    </message>
    <message>
        <source>Transfer timed out. Select the source again to resume.</source>
        <translation>传输超时。请重新选择来源以继续。</translation>
    </message>
    <message>
        <source>The folder depth, item count or names exceed supported limits.</source>
        <translation>文件夹层级、项目数量或名称超出了支持的限制。</translation>
    </message>
    <message>
        <source>Cannot send links or app packages: %1</source>
        <translation>无法发送链接或应用程序包：%1</translation>
    </message>
    <message>
        <source>Files cannot exceed 2 GB: %1</source>
        <translation>文件不能超过 2 GB：%1</translation>
    </message>
    <message>
        <source>Folders cannot exceed 16 GB.</source>
        <translation>文件夹不能超过 16 GB。</translation>
    </message>
    <message>
        <source>Not connected, or more than 100 items are queued.</source>
        <translation>未连接，或排队的项目超过 100 个。</translation>
    </message>
    <message>
        <source>Confirming receipt…</source>
        <translation>正在确认接收…</translation>
    </message>
    <message>
        <source>Could not download</source>
        <translation>无法下载</translation>
    </message>
    <message>
        <source>Invalid transfer identifier.</source>
        <translation>传输标识符无效。</translation>
    </message>
    <message>
        <source>Canceled by the other device</source>
        <translation>已被另一台设备取消</translation>
    </message>
    <message>
        <source>Transfer paused. Select the source again.</source>
        <translation>传输已暂停。请重新选择来源。</translation>
    </message>
    <message>
        <source>Only shared folders are accessible.</source>
        <translation>只能访问共享文件夹。</translation>
    </message>
    <message>
        <source>The transfer queue is full.</source>
        <translation>传输队列已满。</translation>
    </message>
    <message>
        <source>Invalid file transfer sequence.</source>
        <translation>文件传输顺序无效。</translation>
    </message>
    <message>
        <source>Sending (resumable)</source>
        <translation>正在发送（可继续）</translation>
    </message>
    <message>
        <source>The receiving filename or path is too long.</source>
        <translation>接收的文件名或路径过长。</translation>
    </message>
    <message>
        <source>The connection changed. Select the files to send again.</source>
        <translation>连接已更改。请重新选择要发送的文件。</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to choose a receiving folder.</source>
        <translation>请在另一台设备上更新 Brimvale，以选择接收文件夹。</translation>
    </message>
    <message>
        <source>Wait for the current transfer before deleting files.</source>
        <translation>请等待当前传输完成后再删除文件。</translation>
    </message>
    <message>
        <source>The connection changed. Select the files to delete again.</source>
        <translation>连接已更改。请重新选择要删除的文件。</translation>
    </message>
    <message>
        <source>The delete request timed out. Refresh the folder to check which items remain.</source>
        <translation>删除请求超时。请刷新文件夹以查看还剩哪些项目。</translation>
    </message>
    <message>
        <source>Folder creation timed out.</source>
        <translation>创建文件夹超时。</translation>
    </message>
    <message>
        <source>Transfer timed out. Try again.</source>
        <translation>传输超时。请重试。</translation>
    </message>
    <message>
        <source>Reading the folder timed out.</source>
        <translation>读取文件夹超时。</translation>
    </message>
    <message>
        <source>The download request timed out.</source>
        <translation>下载请求超时。</translation>
    </message>
    <message>
        <source>Update the other device to send folders to a selected directory.</source>
        <translation>请更新另一台设备，以将文件夹发送到所选目录。</translation>
    </message>
    <message>
        <source>Creating folder</source>
        <translation>正在创建文件夹</translation>
    </message>
    <message>
        <source>Wait for the current transfer before selecting another file.</source>
        <translation>请等待当前传输完成后再选择其他文件。</translation>
    </message>
    <message>
        <source>Choose a single file no larger than 2 GB.</source>
        <translation>请选择一个不超过 2 GB 的文件。</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to delete remote files.</source>
        <translation>请在另一台设备上更新 Brimvale，以删除远程文件。</translation>
    </message>
    <message>
        <source>Wait for the current operation before deleting files.</source>
        <translation>请等待当前操作完成后再删除文件。</translation>
    </message>
    <message>
        <source>Select up to 100 items inside a shared folder.</source>
        <translation>请在共享文件夹中选择最多 100 个项目。</translation>
    </message>
    <message>
        <source>Invalid file list.</source>
        <translation>文件列表无效。</translation>
    </message>
    <message>
        <source>Remote deletion is not supported on this connection.</source>
        <translation>此连接不支持远程删除。</translation>
    </message>
    <message>
        <source>The delete request changed. Select the files again.</source>
        <translation>删除请求已更改。请重新选择文件。</translation>
    </message>
    <message>
        <source>The other device returned an invalid deletion result.</source>
        <translation>另一台设备返回了无效的删除结果。</translation>
    </message>
    <message>
        <source>Invalid folder destination.</source>
        <translation>文件夹目标位置无效。</translation>
    </message>
    <message>
        <source>Invalid receiving folder path.</source>
        <translation>接收文件夹路径无效。</translation>
    </message>
    <message>
        <source>Too many folders share the same name.</source>
        <translation>同名文件夹过多。</translation>
    </message>
    <message>
        <source>Folder created</source>
        <translation>已创建文件夹</translation>
    </message>
    <message>
        <source>The other device returned an invalid receiving folder.</source>
        <translation>另一台设备返回了无效的接收文件夹。</translation>
    </message>
    <message>
        <source>Could not delete the selected items.</source>
        <translation>无法删除所选项目。</translation>
    </message>
    <message>
        <source>Transfer failed</source>
        <translation>传输失败</translation>
    </message>
    <message>
        <source>Could not read the folder.</source>
        <translation>无法读取文件夹。</translation>
    </message>
    <message>
        <source>Cannot receive: invalid filename, file exceeds 2 GB, or a download is already active.</source>
        <translation>无法接收：文件名无效、文件超过 2 GB，或已有下载正在进行。</translation>
    </message>
    <message>
        <source>Could not create the received file. Check available storage.</source>
        <translation>无法创建收到的文件。请检查可用存储空间。</translation>
    </message>
    <message>
        <source>Invalid file transfer sequence. Try again.</source>
        <translation>文件传输顺序无效。请重试。</translation>
    </message>
    <message>
        <source>Invalid file data. Try again.</source>
        <translation>文件数据无效。请重试。</translation>
    </message>
    <message>
        <source>File verification failed. Send it again.</source>
        <translation>文件校验失败。请重新发送。</translation>
    </message>
    <message>
        <source>Too many files share the same name. Clean up the receiving folder.</source>
        <translation>同名文件过多。请清理接收文件夹。</translation>
    </message>
    <message>
        <source>Could not write to the folder. Check its access in Files.</source>
        <translation>无法写入该文件夹。请在“文件”中检查其访问权限。</translation>
    </message>
    <message>
        <source>Could not access the folder. Add it again to restore access.</source>
        <translation>无法访问该文件夹。请重新添加以恢复访问。</translation>
    </message>
    <message>
        <source>Each file must be no larger than 2 GB.</source>
        <translation>每个文件不能超过 2 GB。</translation>
    </message>
    <message>
        <source>Folders must be no larger than 16 GB.</source>
        <translation>文件夹不能超过 16 GB。</translation>
    </message>
    <message>
        <source>Select between 1 and 100 items to send.</source>
        <translation>请选择 1 到 100 个要发送的项目。</translation>
    </message>
    <message>
        <source>Too many files share the same name.</source>
        <translation>同名文件过多。</translation>
    </message>
    <message>
        <source>Choose a receiving folder.</source>
        <translation>请选择接收文件夹。</translation>
    </message>
    <message>
        <source>Folder names, depth or item count exceed supported limits.</source>
        <translation>文件夹名称、层级或项目数量超出了支持的限制。</translation>
    </message>
    <message>
        <source>Select up to 100 files or folders inside a shared folder.</source>
        <translation>请在共享文件夹中选择最多 100 个文件或文件夹。</translation>
    </message>
    <message>
        <source>The selected path is too long.</source>
        <translation>所选路径过长。</translation>
    </message>
    <message>
        <source>This computer has no space left for the transfer.</source>
        <translation>这台电脑没有足够的空间来完成传输。</translation>
    </message>
    <message>
        <source>The other device has no space left for the transfer.</source>
        <translation>另一台设备没有足够的空间来完成传输。</translation>
    </message>
    <message>
        <source>This computer has no space left for &quot;%1&quot;.</source>
        <translation>这台电脑没有足够的空间存放“%1”。</translation>
    </message>
    <message>
        <source>The other device has no space left for &quot;%1&quot;.</source>
        <translation>另一台设备没有足够的空间存放“%1”。</translation>
    </message>
    <message>
        <source>The other device could not save &quot;%1&quot; (%2).</source>
        <translation>另一台设备无法保存“%1”（%2）。</translation>
    </message>
    <message>
        <source>The other device could not read &quot;%1&quot; (%2).</source>
        <translation>另一台设备无法读取“%1”（%2）。</translation>
    </message>
    <message>
        <source>The other device could not save &quot;%1&quot;.</source>
        <translation>另一台设备无法保存“%1”。</translation>
    </message>
    <message>
        <source>The other device could not read &quot;%1&quot;.</source>
        <translation>另一台设备无法读取“%1”。</translation>
    </message>
    <message>
        <source>The other device could not save the transfer (%1).</source>
        <translation>另一台设备无法保存传输的内容（%1）。</translation>
    </message>
    <message>
        <source>The other device could not read the transfer (%1).</source>
        <translation>另一台设备无法读取传输的内容（%1）。</translation>
    </message>
    <message>
        <source>The other device could not save the transfer.</source>
        <translation>另一台设备无法保存传输的内容。</translation>
    </message>
    <message>
        <source>The other device could not read the transfer.</source>
        <translation>另一台设备无法读取传输的内容。</translation>
    </message>
    <message>
        <source>Deleted %lld items. Could not delete %lld:</source>
        <translation>已删除 %lld 个项目。无法删除 %lld 个：</translation>
    </message>
    <message>
        <source>%@: %@</source>
        <translation>%@：%@</translation>
    </message>
    <message>
        <source>And %lld more.</source>
        <translation>另有 %lld 个。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read (%2).</source>
        <translation>无法读取文件“%1”（%2）。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written (%2).</source>
        <translation>无法写入文件“%1”（%2）。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be removed (%2).</source>
        <translation>无法移除文件“%1”（%2）。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be moved into place (%2).</source>
        <translation>无法将文件“%1”移到目标位置（%2）。</translation>
    </message>
    <message>
        <source>The folder of the file &quot;%1&quot; could not be synced (%2).</source>
        <translation>无法同步文件“%1”所在的文件夹（%2）。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created (%2).</source>
        <translation>无法创建文件夹“%1”（%2）。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be read (%2).</source>
        <translation>无法读取文件夹“%1”（%2）。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be removed (%2).</source>
        <translation>无法移除文件夹“%1”（%2）。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be deleted (%2).</source>
        <translation>无法删除项目“%1”（%2）。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be read (%2).</source>
        <translation>无法读取项目“%1”（%2）。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be written (%2).</source>
        <translation>无法写入项目“%1”（%2）。</translation>
    </message>
    <message>
        <source>Retrying: try %d of %d</source>
        <translation>正在重试：第 %d 次，共 %d 次</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: it does not exist.</source>
        <translation>无法读取文件“%@”：该文件不存在。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: Brimvale is not allowed to read it.</source>
        <translation>无法读取文件“%@”：Brimvale 无权读取它。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: it is a folder.</source>
        <translation>无法读取文件“%@”：它是一个文件夹。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: the disk reported an error.</source>
        <translation>无法读取文件“%@”：磁盘报告了错误。</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken at the start of the body.</source>
        <translation>正文的分块编码在正文开头就已损坏。</translation>
    </message>
    <message>
        <source>To do</source>
        <translation>待办</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>进行中</translation>
    </message>
    <message>
        <source>Testing</source>
        <translation>测试中</translation>
    </message>
    <message>
        <source>Search branches</source>
        <translation>搜索分支</translation>
    </message>
    <message>
        <source>Shared text</source>
        <translation>共享文本</translation>
    </message>
    <message>
        <source>Stage %@</source>
        <translation>暂存 %@</translation>
    </message>
    <message>
        <source>Unstage %@</source>
        <translation>取消暂存 %@</translation>
    </message>
    <message>
        <source>Discard %@</source>
        <translation>放弃 %@</translation>
    </message>
    <message>
        <source>Open Original File…</source>
        <translation>打开原始文件…</translation>
    </message>
    <message>
        <source>Open Changed File…</source>
        <translation>打开更改后的文件…</translation>
    </message>
    <message>
        <source>Paste as Original</source>
        <translation>粘贴为原始文本</translation>
    </message>
    <message>
        <source>Paste as Changed</source>
        <translation>粘贴为更改后的文本</translation>
    </message>
    <message>
        <source>Clear Original</source>
        <translation>清除原始文本</translation>
    </message>
    <message>
        <source>Clear Changed</source>
        <translation>清除更改后的文本</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>新建标签页</translation>
    </message>
    <message>
        <source>Click to record · Esc to cancel</source>
        <translation>点按以录制 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Return to record · Esc to cancel</source>
        <translation>按回车键录制 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>The authorization code is incorrect, or the encrypted connection could not be established.</source>
        <translation>授权码不正确，或无法建立加密连接。</translation>
    </message>
    <message>
        <source>Could not connect. Check the authorization code, network, and computer.</source>
        <translation>无法连接。请检查授权码、网络和电脑。</translation>
    </message>
    <message>
        <source>Connection timed out. Check local network access, or connect using a VPN IP address.</source>
        <translation>连接超时。请检查本地网络访问权限，或使用 VPN IP 地址连接。</translation>
    </message>
    <message>
        <source>The connection was interrupted.</source>
        <translation>连接已中断。</translation>
    </message>
    <message>
        <source>Another computer paired first. Try again once it disconnects.</source>
        <translation>另一台电脑已先完成配对。请在它断开连接后再试。</translation>
    </message>
    <message>
        <source>Ultrawide</source>
        <translation>超宽屏</translation>
    </message>
    <message>
        <source>Mac displays</source>
        <translation>Apple 显示器</translation>
    </message>
    <message>
        <source>13-inch MacBook Air</source>
        <translation>13 英寸 MacBook Air</translation>
    </message>
    <message>
        <source>15-inch MacBook Air</source>
        <translation>15 英寸 MacBook Air</translation>
    </message>
    <message>
        <source>14-inch MacBook Pro</source>
        <translation>14 英寸 MacBook Pro</translation>
    </message>
    <message>
        <source>16-inch MacBook Pro</source>
        <translation>16 英寸 MacBook Pro</translation>
    </message>
    <message>
        <source>24-inch iMac</source>
        <translation>24 英寸 iMac</translation>
    </message>
    <message>
        <source>Split layouts retain full resolution. Quality changes only the bitrate.</source>
        <translation>分屏布局保持全分辨率，画质只改变码率。</translation>
    </message>
    <message>
        <source>Streams the desktop at up to 1080p and adjusts the bitrate when the connection is busy.</source>
        <translation>以最高 1080p 串流桌面，连接繁忙时自动调整码率。</translation>
    </message>
    <message>
        <source>Lower resolution and bitrate for slower networks. Small text may be less clear.</source>
        <translation>降低分辨率和码率，适合较慢的网络。小字可能不够清晰。</translation>
    </message>
    <message>
        <source>Full resolution with balanced text clarity and bandwidth use.</source>
        <translation>全分辨率，兼顾文字清晰度和带宽占用。</translation>
    </message>
    <message>
        <source>Full resolution and a higher bitrate for detailed text and images.</source>
        <translation>全分辨率和更高码率，文字和图像细节更清楚。</translation>
    </message>
    <message>
        <source>Choose the target bitrate and video resolution without changing the desktop’s logical size.</source>
        <translation>选择目标码率和视频分辨率，桌面的逻辑尺寸保持不变。</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>画质</translation>
    </message>
    <message>
        <source>Economy</source>
        <translation>节省带宽</translation>
    </message>
    <message>
        <source>Target bitrate</source>
        <translation>目标码率</translation>
    </message>
    <message>
        <source>Target bitrate in Mbps</source>
        <translation>目标码率（Mbps）</translation>
    </message>
    <message>
        <source>Video resolution</source>
        <translation>视频分辨率</translation>
    </message>
    <message>
        <source>100% (full resolution)</source>
        <translation>100%（全分辨率）</translation>
    </message>
    <message>
        <source>Stream details</source>
        <translation>串流详情</translation>
    </message>
    <message>
        <source>Video codec</source>
        <translation>视频编码</translation>
    </message>
    <message>
        <source>Prefer HEVC</source>
        <translation>优先 HEVC</translation>
    </message>
    <message>
        <source>Compatible H.264</source>
        <translation>兼容 H.264</translation>
    </message>
    <message>
        <source>Lower frame rates use less bandwidth. Static screens use very little data. Preset bitrates depend on quality, resolution and frame rate; custom bitrate keeps your chosen target. Actual usage varies with content.</source>
        <translation>帧率越低，占用带宽越少。静止的画面几乎不耗流量。预设码率取决于画质、分辨率和帧率；自定义码率保持你选择的目标值。实际用量因内容而异。</translation>
    </message>
    <message>
        <source>Sign Out Without Saving</source>
        <translation>不保存并退出登录</translation>
    </message>
    <message>
        <source>Unsaved changes in Git are lost when Brimvale quits.</source>
        <translation>Git 中未保存的更改会在 Brimvale 退出时丢失。</translation>
    </message>
    <message>
        <source>Unsaved changes in Git are lost when you sign out.</source>
        <translation>Git 中未保存的更改会在退出登录时丢失。</translation>
    </message>
    <message>
        <source>Sign out without saving?</source>
        <translation>不保存就退出登录吗？</translation>
    </message>
    <message>
        <source>This file could not be read: it is not text in UTF-8.</source>
        <translation>无法读取此文件：它不是 UTF-8 文本。</translation>
    </message>
    <message>
        <source>This file could not be read: it is not text in UTF-16.</source>
        <translation>无法读取此文件：它不是 UTF-16 文本。</translation>
    </message>
    <message>
        <source>This file was not opened: it has more rows or columns than a sheet holds (1,048,576 rows and 16,384 columns).</source>
        <translation>未打开此文件：它的行或列超出了一张工作表的容量（1,048,576 行、16,384 列）。</translation>
    </message>
    <message>
        <source>“%@” was not opened: reading .ods and .xls files needs LibreOffice Calc, which is not installed. Install it (on Debian: sudo apt install libreoffice-calc-nogui) and open the file again.</source>
        <translation>未打开“%@”：读取 .ods 和 .xls 文件需要 LibreOffice Calc，但它尚未安装。请先安装（Debian 上：sudo apt install libreoffice-calc-nogui），然后再次打开此文件。</translation>
    </message>
    <message>
        <source>“%@” was not opened: it could not be copied for LibreOffice (%@).</source>
        <translation>未打开“%@”：无法为 LibreOffice 复制它（%@）。</translation>
    </message>
    <message>
        <source>“%@” was not opened: LibreOffice could not read it as a spreadsheet.</source>
        <translation>未打开“%@”：LibreOffice 无法将它作为电子表格读取。</translation>
    </message>
    <message>
        <source>Choose Files and Folders</source>
        <translation>选择文件和文件夹</translation>
    </message>
    <message>
        <source>Choose a Destination Folder</source>
        <translation>选择目标文件夹</translation>
    </message>
    <message>
        <source>Choose Files to Compare</source>
        <translation>选择要比较的文件</translation>
    </message>
    <message>
        <source>This folder is not a Git repository. Choose a folder that holds one, or run “git init” in it in a terminal.</source>
        <translation>此文件夹不是 Git 仓库。请选择包含仓库的文件夹，或在终端中对它运行“git init”。</translation>
    </message>
    <message>
        <source>This is the computer you are using. Connect to another of your computers.</source>
        <translation>这是你正在使用的电脑。请连接到你的另一台电脑。</translation>
    </message>
    <message>
        <source>Enter a target as host:port.</source>
        <translation>请以“主机:端口”的形式输入目标。</translation>
    </message>
    <message>
        <source>Choose or enter a method.</source>
        <translation>请选择或输入一个方法。</translation>
    </message>
    <message>
        <source>Add at least one .proto file.</source>
        <translation>请至少添加一个 .proto 文件。</translation>
    </message>
    <message>
        <source>Request cancelled.</source>
        <translation>请求已取消。</translation>
    </message>
    <message>
        <source>Reopen task: %@</source>
        <translation>重新打开任务：%@</translation>
    </message>
    <message>
        <source>Complete task: %@</source>
        <translation>完成任务：%@</translation>
    </message>
    <message>
        <source>JSON tree</source>
        <translation>JSON 树</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Read Local Files</source>
        <translation>读取本地文件</translation>
    </message>
    <message>
        <source>Delete Request</source>
        <translation>删除请求</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Delete Files Permanently</source>
        <translation>永久删除文件</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>删除文件</translation>
    </message>
    <message>
        <source>Reload File</source>
        <translation>重新载入文件</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>未保存的更改</translation>
    </message>
    <message>
        <source>Delete Worktree</source>
        <translation>删除工作树</translation>
    </message>
    <message>
        <source>Delete Branch</source>
        <translation>删除分支</translation>
    </message>
    <message>
        <source>Discard All Changes</source>
        <translation>放弃所有更改</translation>
    </message>
    <message>
        <source>Take Over Connection</source>
        <translation>接管连接</translation>
    </message>
    <message>
        <source>Clear Shared Clipboard</source>
        <translation>清除共享剪贴板</translation>
    </message>
    <message>
        <source>Paste Multiple Lines</source>
        <translation>粘贴多行</translation>
    </message>
    <message>
        <source>The Git metadata directory is no longer available.</source>
        <translation>Git 元数据目录已不可用。</translation>
    </message>
    <message>
        <source>Open the file before saving it.</source>
        <translation>请先打开文件再保存。</translation>
    </message>
    <message>
        <source>A folder or submodule blocks discarding these changes.</source>
        <translation>有文件夹或子模块阻止放弃这些更改。</translation>
    </message>
    <message>
        <source>Resolve merge conflicts before discarding these changes.</source>
        <translation>请先解决合并冲突，再放弃这些更改。</translation>
    </message>
    <message>
        <source>Cannot preview a symbolic link outside the repository.</source>
        <translation>无法预览指向仓库之外的符号链接。</translation>
    </message>
    <message>
        <source>The file status changed. Refresh the repository.</source>
        <translation>文件状态已更改。请刷新仓库。</translation>
    </message>
    <message>
        <source>Could not compare this branch with its upstream.</source>
        <translation>无法将此分支与其上游进行比较。</translation>
    </message>
    <message>
        <source>More commits would be lost than the review showed. Review the deletion again.</source>
        <translation>将丢失的提交比检查时显示的更多。请重新检查要删除的内容。</translation>
    </message>
    <message>
        <source>The worktree branch is not fully merged. Merge it before deleting its worktree and branch.</source>
        <translation>工作树的分支尚未完全合并。请先合并，再删除其工作树和分支。</translation>
    </message>
    <message>
        <source>Create a branch for this detached commit before removing its worktree.</source>
        <translation>请先为这个分离的提交创建分支，再移除其工作树。</translation>
    </message>
    <message>
        <source>Removed the worktree, but could not update the repository list.</source>
        <translation>已移除工作树，但无法更新仓库列表。</translation>
    </message>
    <message>
        <source>Removed the worktree, but kept its branch because it could not be deleted.</source>
        <translation>已移除工作树，但其分支无法删除，因此保留了它。</translation>
    </message>
    <message>
        <source>Removed the worktree from Git, but some of its files could not be deleted. Remove the folder in your file manager.</source>
        <translation>已从 Git 中移除工作树，但其中部分文件无法删除。请在文件管理器中移除该文件夹。</translation>
    </message>
    <message>
        <source>Invalid branch name.</source>
        <translation>分支名称无效。</translation>
    </message>
    <message>
        <source>Switch to a local branch first.</source>
        <translation>请先切换到本地分支。</translation>
    </message>
    <message>
        <source>Choose a valid origin branch.</source>
        <translation>请选择有效的 origin 分支。</translation>
    </message>
    <message>
        <source>A local branch with this name has no upstream. Set its upstream first.</source>
        <translation>同名的本地分支没有上游。请先设置其上游。</translation>
    </message>
    <message>
        <source>A local branch with this name tracks a different branch. Check its upstream first.</source>
        <translation>同名的本地分支跟踪的是另一个分支。请先检查其上游。</translation>
    </message>
    <message>
        <source>This operation is unavailable for the current branch.</source>
        <translation>此操作不适用于当前分支。</translation>
    </message>
    <message>
        <source>A filter setting of this repository cannot be turned off for a remote request.</source>
        <translation>此仓库的一项过滤器设置无法在远程请求中关闭。</translation>
    </message>
    <message>
        <source>Invalid request.</source>
        <translation>请求无效。</translation>
    </message>
    <message>
        <source>This repository is no longer in the list. Add its folder again.</source>
        <translation>此仓库已不在列表中。请重新添加它的文件夹。</translation>
    </message>
    <message>
        <source>Unsupported Git operation. Update Brimvale on both computers.</source>
        <translation>不支持此 Git 操作。请在两台电脑上都更新 Brimvale。</translation>
    </message>
    <message>
        <source>Another branch is an alias of this branch. Delete the alias first.</source>
        <translation>另一个分支是此分支的别名。请先删除该别名。</translation>
    </message>
    <message>
        <source>This branch is checked out in a worktree. Delete the worktree instead.</source>
        <translation>此分支已在一个工作树中检出。请改为删除该工作树。</translation>
    </message>
    <message>
        <source>Choose items to delete.</source>
        <translation>请选择要删除的项目。</translation>
    </message>
    <message>
        <source>The main or currently selected worktree cannot be deleted. Select another worktree first.</source>
        <translation>无法删除主工作树或当前选中的工作树。请先选择另一个工作树。</translation>
    </message>
    <message>
        <source>Choose a worktree to delete.</source>
        <translation>请选择要删除的工作树。</translation>
    </message>
    <message>
        <source>A file or folder named “%1” already exists. Choose a different folder name or parent folder.</source>
        <translation>已存在名为“%1”的文件或文件夹。请选择其他文件夹名称或上级文件夹。</translation>
    </message>
    <message>
        <source>Cloned to %1, but could not save the repository list. Use Add folder to add it.</source>
        <translation>已克隆到 %1，但无法保存仓库列表。请使用“添加文件夹”添加它。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is a Git repository of its own and was not staged. Add it as a submodule with an external Git tool, or move it out.</source>
        <translation>文件夹“%1”本身是一个 Git 仓库，未被暂存。请用外部 Git 工具将它添加为子模块，或将它移出。</translation>
    </message>
    <message>
        <source>Switching would leave %1 commits of the detached HEAD on no branch. Use New branch first to keep them on a branch.</source>
        <translation>切换后，分离的 HEAD 上的 %1 个提交将不在任何分支上。请先使用“新建分支”将它们保留在分支上。</translation>
    </message>
    <message>
        <source>Switching would leave 1 commit of the detached HEAD on no branch. Use New branch first to keep it on a branch.</source>
        <translation>切换后，分离的 HEAD 上的 1 个提交将不在任何分支上。请先使用“新建分支”将它保留在分支上。</translation>
    </message>
    <message>
        <source>Rename these items for compatibility with Windows.</source>
        <translation>请重命名这些项目，以便与 Windows 兼容。</translation>
    </message>
    <message>
        <source>The archive contains an unsafe path.</source>
        <translation>压缩包包含不安全的路径。</translation>
    </message>
    <message>
        <source>Only regular files and folders can be processed.</source>
        <translation>只能处理普通文件和文件夹。</translation>
    </message>
    <message>
        <source>File names conflict after ignoring case or normalizing Unicode.</source>
        <translation>忽略大小写或规范化 Unicode 后，文件名会冲突。</translation>
    </message>
    <message>
        <source>An input file changed during processing. Try again.</source>
        <translation>处理期间有输入文件发生了更改。请重试。</translation>
    </message>
    <message>
        <source>The file contents do not match the archive format.</source>
        <translation>文件内容与压缩包格式不符。</translation>
    </message>
    <message>
        <source>The archive is incomplete or damaged.</source>
        <translation>压缩包不完整或已损坏。</translation>
    </message>
    <message>
        <source>This archive is password protected.</source>
        <translation>此压缩包受密码保护。</translation>
    </message>
    <message>
        <source>Split archives are not supported.</source>
        <translation>不支持分卷压缩包。</translation>
    </message>
    <message>
        <source>Self-extracting archives are not supported.</source>
        <translation>不支持自解压压缩包。</translation>
    </message>
    <message>
        <source>ZIPX compression methods are not supported.</source>
        <translation>不支持 ZIPX 压缩方法。</translation>
    </message>
    <message>
        <source>Choose a TAR.GZ archive instead of a standalone GZ file.</source>
        <translation>请选择 TAR.GZ 压缩包，而不是单独的 GZ 文件。</translation>
    </message>
    <message>
        <source>This archive variant is not supported.</source>
        <translation>不支持此压缩包变体。</translation>
    </message>
    <message>
        <source>Choose a ZIP filename encoding and try again.</source>
        <translation>请选择 ZIP 文件名编码，然后重试。</translation>
    </message>
    <message>
        <source>Brimvale could not access the selected file or folder.</source>
        <translation>Brimvale 无法访问所选的文件或文件夹。</translation>
    </message>
    <message>
        <source>Choose another location. This drive cannot save the result safely.</source>
        <translation>请选择其他位置。此驱动器无法安全地保存结果。</translation>
    </message>
    <message>
        <source>There is not enough free space to complete the operation.</source>
        <translation>可用空间不足，无法完成操作。</translation>
    </message>
    <message>
        <source>This archive exceeds the extraction size or item limit.</source>
        <translation>此压缩包超出了解压的大小或项目数限制。</translation>
    </message>
    <message>
        <source>An item already exists at the destination.</source>
        <translation>目标位置已存在同名项目。</translation>
    </message>
    <message>
        <source>The file could not be read or saved.</source>
        <translation>无法读取或保存该文件。</translation>
    </message>
    <message>
        <source>The URL is not valid.</source>
        <translation>URL 无效。</translation>
    </message>
    <message>
        <source>This URL scheme is not supported for this protocol.</source>
        <translation>此协议不支持该 URL 方案。</translation>
    </message>
    <message>
        <source>GET and HEAD requests can&apos;t include a body. Choose another method or set the body to None.</source>
        <translation>GET 和 HEAD 请求不能包含正文。请选择其他方法，或将正文设为“无”。</translation>
    </message>
    <message>
        <source>A selected file can&apos;t be read.</source>
        <translation>有一个所选文件无法读取。</translation>
    </message>
    <message>
        <source>The message is not valid for the selected format.</source>
        <translation>消息不符合所选格式。</translation>
    </message>
    <message>
        <source>Enter a URL.</source>
        <translation>请输入 URL。</translation>
    </message>
    <message>
        <source>The method can only hold letters, digits and the symbols HTTP allows.</source>
        <translation>方法只能包含字母、数字和 HTTP 允许的符号。</translation>
    </message>
    <message>
        <source>A header can&apos;t be sent: its name must be a single word and its value can&apos;t hold line breaks.</source>
        <translation>有一个标头无法发送：其名称必须是一个单词，值不能包含换行。</translation>
    </message>
    <message>
        <source>The response is larger than the 256 MB limit.</source>
        <translation>响应超过了 256 MB 的上限。</translation>
    </message>
    <message>
        <source>The server did not return an HTTP response.</source>
        <translation>服务器没有返回 HTTP 响应。</translation>
    </message>
    <message>
        <source>The response is not a GraphQL introspection result.</source>
        <translation>该响应不是 GraphQL 内省结果。</translation>
    </message>
    <message>
        <source>A cURL option is missing its value.</source>
        <translation>一个 cURL 选项缺少取值。</translation>
    </message>
    <message>
        <source>Paste a command that starts with curl.</source>
        <translation>请粘贴以 curl 开头的命令。</translation>
    </message>
    <message>
        <source>The command has an unterminated quote.</source>
        <translation>该命令中有未闭合的引号。</translation>
    </message>
    <message>
        <source>The command doesn&apos;t include a URL.</source>
        <translation>该命令中没有 URL。</translation>
    </message>
    <message>
        <source>The body is incomplete: it shows what arrived before the error.</source>
        <translation>正文不完整：显示的是出错前收到的部分。</translation>
    </message>
    <message>
        <source>The body is shown as received: its content encoding &quot;%1&quot; is not one the debugger can decode.</source>
        <translation>正文按收到的原样显示：调试器无法解码其内容编码“%1”。</translation>
    </message>
    <message>
        <source>The server answered %1 without a new address, so the redirect was not followed.</source>
        <translation>服务器应答了 %1，但没有给出新地址，因此未跟随重定向。</translation>
    </message>
    <message>
        <source>The downloads queue closed.</source>
        <translation>下载队列已关闭。</translation>
    </message>
    <message>
        <source>Timed out while reading video information.</source>
        <translation>读取视频信息时超时。</translation>
    </message>
    <message>
        <source>aria2 could not be started.</source>
        <translation>无法启动 aria2。</translation>
    </message>
    <message>
        <source>aria2 sent an unexpected response.</source>
        <translation>aria2 返回了意外的响应。</translation>
    </message>
    <message>
        <source>No free local port for aria2.</source>
        <translation>没有可供 aria2 使用的空闲本地端口。</translation>
    </message>
    <message>
        <source>The private aria2 settings could not be written.</source>
        <translation>无法写入 aria2 的私有设置。</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>发生了未知错误。</translation>
    </message>
    <message>
        <source>This folder contains another worktree or the shared Git directory.</source>
        <translation>此文件夹中包含另一个工作树或共享的 Git 目录。</translation>
    </message>
    <message>
        <source>The worktree changed after the review. Review the deletion again.</source>
        <translation>工作树在检查后有了变化。请重新检查要删除的内容。</translation>
    </message>
    <message>
        <source>Showing the first 250 files and branches. Use an external Git tool for larger repositories.</source>
        <translation>仅显示前 250 个文件和分支。更大的仓库请使用外部 Git 工具。</translation>
    </message>
    <message>
        <source>Choose a path inside the selected repository.</source>
        <translation>请选择所选仓库内的路径。</translation>
    </message>
    <message>
        <source>The repository folder is no longer available.</source>
        <translation>仓库文件夹已不可用。</translation>
    </message>
    <message>
        <source>Git metadata cannot be opened.</source>
        <translation>无法打开 Git 元数据。</translation>
    </message>
    <message>
        <source>The file or folder path changed. Refresh the directory and try again.</source>
        <translation>文件或文件夹的路径已改变。请刷新目录后重试。</translation>
    </message>
    <message>
        <source>Only regular files without links can be opened.</source>
        <translation>只能打开不含链接的普通文件。</translation>
    </message>
    <message>
        <source>grpcurl exited with status %1.</source>
        <translation>grpcurl 以状态 %1 退出。</translation>
    </message>
    <message>
        <source>This is a binary file. A text preview is unavailable.</source>
        <translation>这是二进制文件，无法预览文本。</translation>
    </message>
    <message>
        <source>…Preview truncated</source>
        <translation>…预览已截断</translation>
    </message>
    <message>
        <source>%1$@ Recovery files are in %2$@.</source>
        <translation>%1$@恢复文件位于 %2$@。</translation>
    </message>
    <message>
        <source>The remote branch has commits this branch does not have. Pull first, then push again.</source>
        <translation>远程分支有此分支没有的提交。请先拉取，然后再次推送。</translation>
    </message>
    <message>
        <source>The remote repository refused your credentials. Check your user name and password, token or SSH key, then try again.</source>
        <translation>远程仓库拒绝了你的凭据。请检查你的用户名和密码、令牌或 SSH 密钥，然后重试。</translation>
    </message>
    <message>
        <source>The remote repository was not found at its address. Check the address with “git remote -v” in a terminal.</source>
        <translation>在其地址处找不到远程仓库。请在终端中用“git remote -v”检查地址。</translation>
    </message>
    <message>
        <source>Could not reach the remote repository. Check your network connection and the remote’s address, then try again.</source>
        <translation>无法连接到远程仓库。请检查你的网络连接和远程仓库的地址，然后重试。</translation>
    </message>
    <message>
        <source>Pushing to the remote repository failed. Git’s message is below.</source>
        <translation>推送到远程仓库失败。Git 的消息如下。</translation>
    </message>
    <message>
        <source>Pulling from the remote repository failed. Git’s message is below.</source>
        <translation>从远程仓库拉取失败。Git 的消息如下。</translation>
    </message>
    <message>
        <source>Fetching from the remote repository failed. Git’s message is below.</source>
        <translation>从远程仓库获取失败。Git 的消息如下。</translation>
    </message>
    <message>
        <source>Informational</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Redirection</source>
        <translation>重定向</translation>
    </message>
    <message>
        <source>Client Error</source>
        <translation>客户端错误</translation>
    </message>
    <message>
        <source>Server Error</source>
        <translation>服务器错误</translation>
    </message>
    <message>
        <source>aria2 found nothing it can download in this link. Copy the whole link again and add it.</source>
        <translation>aria2 在此链接中找不到可以下载的内容。请重新复制完整的链接后再添加。</translation>
    </message>
    <message>
        <source>Magnet link</source>
        <translation>磁力链接</translation>
    </message>
    <message>
        <source>“%1” has unsaved changes.</source>
        <translation>“%1”有未保存的更改。</translation>
    </message>
    <message>
        <source>There is no connection to the sign-in service. Check that this computer is online, then retry.</source>
        <translation>无法连接到登录服务。请检查这台电脑是否已联网，然后重试。</translation>
    </message>
    <message>
        <source>The verification could not be loaded. Retry, or try again later.</source>
        <translation>无法载入验证。请重试，或稍后再试。</translation>
    </message>
    <message>
        <source>Back to Account</source>
        <translation>返回账户</translation>
    </message>
    <message>
        <source>Response details</source>
        <translation>响应详情</translation>
    </message>
    <message>
        <source>Response headers</source>
        <translation>响应标头</translation>
    </message>
    <message>
        <source>Request details</source>
        <translation>请求详情</translation>
    </message>
    <message>
        <source>Request headers</source>
        <translation>请求标头</translation>
    </message>
    <message>
        <source>Close tab %@</source>
        <translation>关闭标签页 %@</translation>
    </message>
    <message>
        <source>Check out %@</source>
        <translation>检出 %@</translation>
    </message>
    <message>
        <source>Switch to %@</source>
        <translation>切换到 %@</translation>
    </message>
    <message>
        <source>Delete worktree and local branch %@</source>
        <translation>删除工作树和本地分支 %@</translation>
    </message>
    <message>
        <source>Delete local branch %@</source>
        <translation>删除本地分支 %@</translation>
    </message>
    <message>
        <source>History layout</source>
        <translation>历史布局</translation>
    </message>
    <message>
        <source>Repository views</source>
        <translation>仓库视图</translation>
    </message>
    <message>
        <source>Repository: %@</source>
        <translation>仓库：%@</translation>
    </message>
    <message>
        <source>Branch: %@</source>
        <translation>分支：%@</translation>
    </message>
    <message>
        <source>Terminal tabs</source>
        <translation>终端标签页</translation>
    </message>
    <message>
        <source>Click a display or press Return to record · Esc to cancel</source>
        <translation>点按一个显示器或按回车键以录制 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Brimvale could not write the changes of these to the disk.</source>
        <translation>Brimvale 无法把以下各项的更改写入磁盘。</translation>
    </message>
    <message>
        <source>Free some space on the disk and quit again to keep them; quitting now loses them.</source>
        <translation>请释放磁盘空间后再退出以保留这些更改；现在退出会丢失它们。</translation>
    </message>
    <message>
        <source>The screenshot is saved as “%@”.</source>
        <translation>截图已保存为“%@”。</translation>
    </message>
    <message>
        <source>Recent captures shows it but cannot keep it yet, because Brimvale’s data folder could not be written. Free some space on that disk; it is kept as soon as it can be.</source>
        <translation>“最近的截图”中已显示它，但由于无法写入 Brimvale 的数据文件夹，暂时还不能保存。请释放该磁盘的空间；一旦可以写入，就会保存。</translation>
    </message>
    <message>
        <source>Could not start the recording.</source>
        <translation>无法开始录制。</translation>
    </message>
    <message>
        <source>Could not start the recording because the disk is full. Free some space on it, then record again.</source>
        <translation>无法开始录制，因为磁盘已满。请释放一些空间，然后再录制。</translation>
    </message>
    <message>
        <source>Use %1 or %2 instead of %3.</source>
        <translation>请使用 %1 或 %2，而不是 %3。</translation>
    </message>
    <message>
        <source>This name is longer than this computer allows for a file name (255 bytes). Shorten it, then try again.</source>
        <translation>此名称超出了这台电脑允许的文件名长度（255 个字节）。请缩短后再试。</translation>
    </message>
    <message>
        <source>A folder can’t be opened here. Drop a .json file instead.</source>
        <translation>此处无法打开文件夹。请改为拖入一个 .json 文件。</translation>
    </message>
    <message>
        <source>This folder holds Brimvale&apos;s own data, which is kept apart from your files. Choose another folder.</source>
        <translation>此文件夹存放 Brimvale 自己的数据，与你的文件分开保存。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>“%1$@” in %2$@</source>
        <translation>%2$@ 中的“%1$@”</translation>
    </message>
    <message>
        <source>“%1$@” (opened from %2$@) in %3$@</source>
        <translation>%3$@ 中的“%1$@”（从 %2$@ 打开）</translation>
    </message>
    <message>
        <source>%1$@; %2$@</source>
        <translation>%1$@；%2$@</translation>
    </message>
    <message>
        <source>Brimvale closed before these edits were saved. They are kept, and their page offers them to restore or discard: %@.</source>
        <translation>Brimvale 在保存这些编辑之前关闭了。它们已保留，可在各自的页面上恢复或丢弃：%@。</translation>
    </message>
</context>
</TS>

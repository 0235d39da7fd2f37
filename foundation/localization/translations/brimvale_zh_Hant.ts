<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Connected to %@</source>
        <translation>已連線到 %@</translation>
    </message>
    <message>
        <source>Controlling %@</source>
        <translation>正在控制 %@</translation>
    </message>
    <message>
        <source>Preparing %@</source>
        <translation>正在準備 %@</translation>
    </message>
    <message>
        <source>Updated from %@</source>
        <translation>已從 %@ 更新</translation>
    </message>
    <message>
        <source>Could not start remote control: %@</source>
        <translation>無法開始遠端控制：%@</translation>
    </message>
    <message>
        <source>Connection diagnostics</source>
        <translation>連線診斷</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Start recording on both devices, try the connection, then export a file from each device.</source>
        <translation>請在兩部裝置上開始錄製，嘗試連線，然後從每部裝置匯出一個檔案。</translation>
    </message>
    <message>
        <source>Recording connection events</source>
        <translation>正在錄製連線事件</translation>
    </message>
    <message>
        <source>Recording is off</source>
        <translation>錄製已關閉</translation>
    </message>
    <message numerus="yes">
        <source>%lld events saved</source>
        <translation>
            <numerusform>已儲存 %lld 個事件</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止錄製</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>開始錄製</translation>
    </message>
    <message>
        <source>Start new recording</source>
        <translation>開始新的錄製</translation>
    </message>
    <message>
        <source>Export diagnostics…</source>
        <translation>匯出診斷資訊…</translation>
    </message>
    <message>
        <source>Recording stops after 30 minutes. Up to 6,000 recent events are kept locally for 24 hours and survive an app restart. Starting a new recording replaces the previous one.</source>
        <translation>錄製會在 30 分鐘後停止。最多 6,000 個最近的事件會在本機保留 24 小時，重新啟動 App 後仍會保留。開始新的錄製會取代先前的錄製。</translation>
    </message>
    <message>
        <source>Exports include connection timing, network interface types and path checks. Network addresses are replaced with tags. Passwords, sign-in tokens, authorization codes and screen contents are excluded. Files are shared only when you export them.</source>
        <translation>匯出內容包含連線時間、網路介面類型與路徑檢查。網路位址會以標籤取代。密碼、登入權杖、授權碼與螢幕內容不會包含在內。只有在你匯出時才會分享檔案。</translation>
    </message>
    <message>
        <source>The recording could not be saved locally. Export it before quitting the app.</source>
        <translation>無法在本機儲存錄製。請在結束 App 前將其匯出。</translation>
    </message>
    <message>
        <source>Delete recording</source>
        <translation>刪除錄製</translation>
    </message>
    <message>
        <source>Delete this recording?</source>
        <translation>要刪除此錄製嗎？</translation>
    </message>
    <message>
        <source>There is no recent recording to export. Start a new recording and try again.</source>
        <translation>沒有可匯出的近期錄製。請開始新的錄製後再試一次。</translation>
    </message>
    <message>
        <source>Could not export the recording. Please choose another location and try again.</source>
        <translation>無法匯出錄製。請選擇其他位置後再試一次。</translation>
    </message>
    <message>
        <source>Diagnostics exported. Share the files from both devices together.</source>
        <translation>診斷資訊已匯出。請將兩部裝置的檔案一起分享。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>在檔案管理員中顯示</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>打開設定</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>這台電腦</translation>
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
        <translation>重新整理任務 (Ctrl+R)</translation>
    </message>
    <message>
        <source>Press ⌘↩ to send.</source>
        <translation>按 Ctrl+Enter 傳送。</translation>
    </message>
    <message>
        <source>⌘-click to select pages. Drag to reorder. Double-click to read.</source>
        <translation>按住 Ctrl 點按以選取頁面。拖移以重新排序。按兩下以閱讀。</translation>
    </message>
    <message>
        <source>Return to This Mac</source>
        <translation>返回這台電腦</translation>
    </message>
    <message>
        <source>Control Another Mac</source>
        <translation>控制另一台電腦</translation>
    </message>
    <message>
        <source>Choose how this Mac will share input.</source>
        <translation>選擇這台電腦共享輸入的方式。</translation>
    </message>
    <message>
        <source>Enter the login password for this Mac.</source>
        <translation>輸入這台電腦的登入密碼。</translation>
    </message>
    <message>
        <source>Saved on this Mac</source>
        <translation>已儲存在這台電腦上</translation>
    </message>
    <message>
        <source>Saved only on this Mac</source>
        <translation>僅儲存在這台電腦上</translation>
    </message>
    <message>
        <source>Utilities run on this Mac.</source>
        <translation>工具程式在這台電腦上執行。</translation>
    </message>
    <message>
        <source>Texts are compared on this Mac.</source>
        <translation>文字在這台電腦上進行比較。</translation>
    </message>
    <message>
        <source>Scanning your Mac…</source>
        <translation>正在掃描你的電腦…</translation>
    </message>
    <message>
        <source>Small tools for your Mac.</source>
        <translation>適用於你電腦的小工具。</translation>
    </message>
    <message>
        <source>Controlling %@. Press %@ to return to this Mac.</source>
        <translation>正在控制 %@。按 %@ 返回這台電腦。</translation>
    </message>
    <message>
        <source>Select the other Mac to connect.</source>
        <translation>選擇要連線的另一台電腦。</translation>
    </message>
    <message>
        <source>Allow Screen Recording in System Settings to capture your screen.</source>
        <translation>請在「設定」中允許螢幕錄製，以便擷取你的螢幕。</translation>
    </message>
    <message>
        <source>Allow Screen Recording access in System Settings, then try again.</source>
        <translation>請在「設定」中允許螢幕錄製權限，然後再試一次。</translation>
    </message>
    <message>
        <source>Allow Microphone access in System Settings, or continue without the microphone.</source>
        <translation>請在「設定」中允許取用麥克風，或在不使用麥克風的情況下繼續。</translation>
    </message>
    <message>
        <source>Allow Brimvale to use Bluetooth in System Settings, then try again.</source>
        <translation>請在「設定」中允許 Brimvale 使用藍牙，然後再試一次。</translation>
    </message>
    <message>
        <source>Compress &amp; Extract</source>
        <translation>壓縮與解壓縮</translation>
    </message>
    <message>
        <source>Text Compare</source>
        <translation>文字比較</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Drop files, folders, or archives to choose an operation automatically.</source>
        <translation>拖入檔案、資料夾或壓縮檔，將自動選擇操作。</translation>
    </message>
    <message>
        <source>Drop here</source>
        <translation>拖放到此處</translation>
    </message>
    <message>
        <source>Choose Files or Folders…</source>
        <translation>選擇檔案或資料夾…</translation>
    </message>
    <message>
        <source>Add More…</source>
        <translation>新增更多…</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>壓縮</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>解壓縮</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>This selection includes both files and archives.</source>
        <translation>所選內容同時包含檔案和壓縮檔。</translation>
    </message>
    <message>
        <source>Compress All</source>
        <translation>全部壓縮</translation>
    </message>
    <message>
        <source>Extract Archives Only</source>
        <translation>僅解壓縮壓縮檔</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>壓縮檔名稱</translation>
    </message>
    <message>
        <source>ZIP filename encoding</source>
        <translation>ZIP 檔名編碼</translation>
    </message>
    <message>
        <source>Automatic (ZIP encoding)</source>
        <translation>自動（ZIP 編碼）</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>更改…</translation>
    </message>
    <message>
        <source>Each archive is extracted into a folder with the same name.</source>
        <translation>每個壓縮檔都會解壓縮到同名資料夾中。</translation>
    </message>
    <message>
        <source>Switch to Compression</source>
        <translation>切換到壓縮</translation>
    </message>
    <message>
        <source>Archive progress</source>
        <translation>壓縮進度</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Files are processed on this Mac.</source>
        <translation>檔案在這台電腦上處理。</translation>
    </message>
    <message>
        <source>Drop more archives</source>
        <translation>拖入更多壓縮檔</translation>
    </message>
    <message>
        <source>Drop more files or folders</source>
        <translation>拖入更多檔案或資料夾</translation>
    </message>
    <message>
        <source>To compress · %lld</source>
        <translation>待壓縮 · %lld</translation>
    </message>
    <message>
        <source>To extract · %lld</source>
        <translation>待解壓縮 · %lld</translation>
    </message>
    <message>
        <source>Selected items · %lld</source>
        <translation>所選項目 · %lld</translation>
    </message>
    <message>
        <source>Extract to</source>
        <translation>解壓縮到</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>儲存到</translation>
    </message>
    <message>
        <source>Beside each archive</source>
        <translation>壓縮檔所在位置</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>選擇資料夾</translation>
    </message>
    <message>
        <source>Start Extraction</source>
        <translation>開始解壓縮</translation>
    </message>
    <message>
        <source>Start Compression</source>
        <translation>開始壓縮</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>正在取消…</translation>
    </message>
    <message>
        <source>Processing…</source>
        <translation>正在處理…</translation>
    </message>
    <message>
        <source>Remove %@</source>
        <translation>移除 %@</translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation>保留兩者</translation>
    </message>
    <message>
        <source>Change Location…</source>
        <translation>更改位置…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>Files larger than 10 MB can&apos;t be compared.</source>
        <translation>無法比較大於 10 MB 的檔案。</translation>
    </message>
    <message>
        <source>This file doesn&apos;t contain readable text.</source>
        <translation>此檔案不包含可讀文字。</translation>
    </message>
    <message>
        <source>The file couldn&apos;t be opened.</source>
        <translation>無法開啟此檔案。</translation>
    </message>
    <message>
        <source>Comparison options</source>
        <translation>比較選項</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>Compare two texts or code snippets side by side.</source>
        <translation>並排比較兩段文字或程式碼片段。</translation>
    </message>
    <message>
        <source>View</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比較</translation>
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
        <translation>忽略大小寫</translation>
    </message>
    <message>
        <source>Ignore blank lines</source>
        <translation>忽略空行</translation>
    </message>
    <message>
        <source>Collapse unchanged lines</source>
        <translation>摺疊未更改的行</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>交換</translation>
    </message>
    <message>
        <source>Swap Original and Changed</source>
        <translation>交換原始和更改後</translation>
    </message>
    <message>
        <source>Clear both sides</source>
        <translation>清除兩側</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>正在比較…</translation>
    </message>
    <message>
        <source>No differences</source>
        <translation>沒有差異</translation>
    </message>
    <message>
        <source>Previous Change (⌥⌘↑)</source>
        <translation>上一處更改 (Ctrl+Alt+↑)</translation>
    </message>
    <message>
        <source>Previous Change</source>
        <translation>上一處更改</translation>
    </message>
    <message>
        <source>Next Change (⌥⌘↓)</source>
        <translation>下一處更改 (Ctrl+Alt+↓)</translation>
    </message>
    <message>
        <source>Next Change</source>
        <translation>下一處更改</translation>
    </message>
    <message>
        <source>Type or paste text, or drop a file here.</source>
        <translation>鍵入或貼上文字，或將檔案拖放到此處。</translation>
    </message>
    <message>
        <source>Add text to both sides to compare.</source>
        <translation>在兩側都新增文字以進行比較。</translation>
    </message>
    <message>
        <source>Edit Texts</source>
        <translation>編輯文字</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Previous or next change: ⌥⌘↑ ⌥⌘↓</source>
        <translation>上一處或下一處更改：Ctrl+Alt+↑ Ctrl+Alt+↓</translation>
    </message>
    <message>
        <source>%lld added</source>
        <translation>新增 %lld</translation>
    </message>
    <message>
        <source>%lld removed</source>
        <translation>刪除 %lld</translation>
    </message>
    <message>
        <source>%lld modified</source>
        <translation>修改 %lld</translation>
    </message>
    <message>
        <source>The clipboard contains no text.</source>
        <translation>剪貼簿中沒有文字。</translation>
    </message>
    <message>
        <source>Change %lld of %lld</source>
        <translation>第 %lld 處更改，共 %lld 處</translation>
    </message>
    <message>
        <source>1 change</source>
        <translation>1 處更改</translation>
    </message>
    <message>
        <source>%lld changes</source>
        <translation>%lld 處更改</translation>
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
        <translation>行尾不同：原始使用 %@，更改後使用 %@。</translation>
    </message>
    <message>
        <source>No line break at the end of Changed.</source>
        <translation>更改後的文字末尾沒有換行符。</translation>
    </message>
    <message>
        <source>No line break at the end of Original.</source>
        <translation>原始文字末尾沒有換行符。</translation>
    </message>
    <message>
        <source>The two texts are identical.</source>
        <translation>兩段文字完全相同。</translation>
    </message>
    <message>
        <source>Some differences are hidden by the current options.</source>
        <translation>部分差異被目前選項隱藏。</translation>
    </message>
    <message>
        <source>Only the line endings differ.</source>
        <translation>僅行尾不同。</translation>
    </message>
    <message>
        <source>Only the line break at the end differs.</source>
        <translation>僅末尾的換行符不同。</translation>
    </message>
    <message>
        <source>Changes in the file</source>
        <translation>檔案中的更改</translation>
    </message>
    <message>
        <source>Change overview</source>
        <translation>更改概覽</translation>
    </message>
    <message numerus="yes">
        <source>%lld unchanged lines</source>
        <translation>
            <numerusform>%lld 行未變更</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy Original Line</source>
        <translation>複製原始行</translation>
    </message>
    <message>
        <source>Edit Original at Line %lld</source>
        <translation>在第 %lld 行編輯原始文字</translation>
    </message>
    <message>
        <source>Copy Changed Line</source>
        <translation>複製更改後的行</translation>
    </message>
    <message>
        <source>Edit Changed at Line %lld</source>
        <translation>在第 %lld 行編輯更改後的文字</translation>
    </message>
    <message>
        <source>Show unchanged lines</source>
        <translation>顯示未更改的行</translation>
    </message>
    <message>
        <source>Long line shortened</source>
        <translation>長行已縮短</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>更改後</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Reopen task</source>
        <translation>重新開啟任務</translation>
    </message>
    <message>
        <source>Complete task</source>
        <translation>完成任務</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>清除搜尋</translation>
    </message>
    <message>
        <source>Close %@</source>
        <translation>關閉 %@</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>Add notes…</source>
        <translation>新增備註…</translation>
    </message>
    <message>
        <source>Brimvale</source>
        <translation>Brimvale</translation>
    </message>
    <message>
        <source>APP INFORMATION</source>
        <translation>App 資訊</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>App 版本</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>組建版本</translation>
    </message>
    <message>
        <source>Could not save your session securely. Check Keychain access and try again.</source>
        <translation>無法安全地儲存你的工作階段。請檢查密碼儲存的存取權限後重試。</translation>
    </message>
    <message>
        <source>Retry Keychain access</source>
        <translation>重試存取密碼儲存</translation>
    </message>
    <message>
        <source>Awaiting confirmation</source>
        <translation>等待確認</translation>
    </message>
    <message>
        <source>Account deletion accepted</source>
        <translation>帳號刪除請求已接受</translation>
    </message>
    <message>
        <source>Account access and device permissions have been revoked.</source>
        <translation>帳號存取權限和裝置授權已被撤銷。</translation>
    </message>
    <message>
        <source>Personal account and device data have been removed.</source>
        <translation>個人帳號和裝置資料已被刪除。</translation>
    </message>
    <message>
        <source>Personal account and device data are scheduled for removal by %@.</source>
        <translation>個人帳號和裝置資料將在 %@ 前刪除。</translation>
    </message>
    <message>
        <source>Connections on this device are closed. The service has not yet confirmed the deletion result.</source>
        <translation>此裝置上的連線已關閉。服務尚未確認刪除結果。</translation>
    </message>
    <message>
        <source>Finish local cleanup</source>
        <translation>完成本地清理</translation>
    </message>
    <message>
        <source>Check deletion status</source>
        <translation>檢查刪除狀態</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>帳號</translation>
    </message>
    <message>
        <source>Signed-in devices</source>
        <translation>已登入的裝置</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Send Feedback</source>
        <translation>傳送意見回饋</translation>
    </message>
    <message>
        <source>Default storage folder</source>
        <translation>預設儲存資料夾</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>刪除帳號</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>網站</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>隱私</translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>條款</translation>
    </message>
    <message>
        <source>There are task changes waiting to upload. Cancel and refresh Tasks to upload them first, or sign out and keep them on this device for this account. Remote connections on this device will end.</source>
        <translation>有任務更改等待上傳。請取消並重新整理「任務」以先上傳這些更改，或登出並將其保留在此裝置上供此帳號使用。此裝置上的遠端連線將會結束。</translation>
    </message>
    <message>
        <source>Remote connections on this device will end.</source>
        <translation>此裝置上的遠端連線將會結束。</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Manage your account and the devices signed in to it.</source>
        <translation>管理你的帳號以及登入到該帳號的裝置。</translation>
    </message>
    <message>
        <source>Account service is unavailable. Existing connections can continue.</source>
        <translation>帳號服務不可用。現有連線可以繼續。</translation>
    </message>
    <message>
        <source>Record and export connection attempts</source>
        <translation>錄製並匯出連線嘗試</translation>
    </message>
    <message numerus="yes">
        <source>%lld devices</source>
        <translation>
            <numerusform>%lld 台裝置</numerusform>
        </translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>No signed-in devices to display. Refresh to try again.</source>
        <translation>沒有可顯示的已登入裝置。請重新整理後重試。</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>此裝置</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>線上</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>·</source>
        <translation>·</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>Sign out of this device?</source>
        <translation>要讓此裝置登出嗎？</translation>
    </message>
    <message>
        <source>Sign this device out of your account?</source>
        <translation>要讓此裝置退出你的帳號嗎？</translation>
    </message>
    <message>
        <source>Sign out %@</source>
        <translation>讓 %@ 登出</translation>
    </message>
    <message>
        <source>Add image</source>
        <translation>新增圖片</translation>
    </message>
    <message>
        <source>Feedback submitted</source>
        <translation>意見回饋已提交</translation>
    </message>
    <message>
        <source>Thank you for your feedback. We’ll follow up by email.</source>
        <translation>感謝你的意見回饋。我們會透過電子郵件跟進。</translation>
    </message>
    <message>
        <source>Share a suggestion or tell us about a problem.</source>
        <translation>分享建議或告訴我們遇到的問題。</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>意見回饋</translation>
    </message>
    <message>
        <source>Up to 3 images, 3 MB each. PNG, JPEG, WebP or HEIC.</source>
        <translation>最多 3 張圖片，每張不超過 3 MB。支援 PNG、JPEG 或 WebP。</translation>
    </message>
    <message>
        <source>Reading image…</source>
        <translation>正在讀取圖片…</translation>
    </message>
    <message>
        <source>We’ll reply to your account email.</source>
        <translation>我們會回覆到你的帳號電子郵件。</translation>
    </message>
    <message>
        <source>Submit feedback</source>
        <translation>提交意見回饋</translation>
    </message>
    <message>
        <source>%lld / 2,000</source>
        <translation>%lld / 2,000</translation>
    </message>
    <message>
        <source>Image %lld</source>
        <translation>圖片 %lld</translation>
    </message>
    <message>
        <source>Remove image</source>
        <translation>移除圖片</translation>
    </message>
    <message>
        <source>Submitting…</source>
        <translation>正在提交…</translation>
    </message>
    <message>
        <source>language.system_default</source>
        <translation>跟隨系統</translation>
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
        <translation>跟隨系統</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>淺色</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>已登入</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Language for the app UI</source>
        <translation>App 介面的語言</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主題</translation>
    </message>
    <message>
        <source>Rename device</source>
        <translation>重新命名裝置</translation>
    </message>
    <message>
        <source>Choose a name to show on your account’s device list.</source>
        <translation>選擇一個在帳號裝置列表中顯示的名稱。</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>裝置名稱</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Use 1–80 characters without control characters.</source>
        <translation>請使用 1–80 個字元，不要包含控制字元。</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>正在儲存…</translation>
    </message>
    <message>
        <source>Resend code</source>
        <translation>重新傳送驗證碼</translation>
    </message>
    <message>
        <source>Resend in %llds</source>
        <translation>%lld 秒後可重新傳送</translation>
    </message>
    <message>
        <source>Sign in to Brimvale</source>
        <translation>登入 Brimvale</translation>
    </message>
    <message>
        <source>Use the same email on every device.</source>
        <translation>請在每台裝置上使用同一個電子郵件地址。</translation>
    </message>
    <message>
        <source>Sign in again to restore your session.</source>
        <translation>重新登入以恢復你的工作階段。</translation>
    </message>
    <message>
        <source>Sign in again</source>
        <translation>重新登入</translation>
    </message>
    <message>
        <source>Connect to restore your session or finish signing out.</source>
        <translation>連線網路以恢復你的工作階段或完成登出。</translation>
    </message>
    <message>
        <source>Use a different account</source>
        <translation>使用其他帳號</translation>
    </message>
    <message>
        <source>Sign in to the same account to restore your session.</source>
        <translation>登入同一個帳號以恢復你的工作階段。</translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation>透過 Apple 繼續</translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation>透過 Google 繼續</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>電子郵件地址</translation>
    </message>
    <message>
        <source>Enter a valid email address.</source>
        <translation>請輸入有效的電子郵件地址。</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>傳送驗證碼</translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation>檢視你的電子郵件</translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation>6 位驗證碼</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Use another email</source>
        <translation>使用其他電子郵件</translation>
    </message>
    <message>
        <source>Signing in…</source>
        <translation>正在登入…</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隱私政策</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>服務條款</translation>
    </message>
    <message>
        <source>Enter the 6-digit code sent to %@.</source>
        <translation>請輸入傳送到 %@ 的 6 位驗證碼。</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>使用電子郵件登入</translation>
    </message>
    <message>
        <source>Keep Editing</source>
        <translation>繼續編輯</translation>
    </message>
    <message>
        <source>Quit Without Saving</source>
        <translation>不儲存並結束</translation>
    </message>
    <message>
        <source>Brimvale could not finish saving changes in these editors.</source>
        <translation>Brimvale 無法完成儲存這些編輯器中的更改。</translation>
    </message>
    <message>
        <source>Quit without saving?</source>
        <translation>不儲存就結束嗎？</translation>
    </message>
    <message>
        <source>Saving changes before quitting…</source>
        <translation>正在儲存變更，隨後結束…</translation>
    </message>
    <message>
        <source>Quitting Brimvale</source>
        <translation>正在結束 Brimvale</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Remote app</source>
        <translation>遠端 App</translation>
    </message>
    <message>
        <source>This part of Brimvale is not available yet.</source>
        <translation>Brimvale 的這一部分暫不可用。</translation>
    </message>
    <message>
        <source>Keep awake</source>
        <translation>保持喚醒</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>What would you like to view?</source>
        <translation>你想檢視什麼？</translation>
    </message>
    <message>
        <source>Use Git repositories or transfer files without opening a remote screen.</source>
        <translation>無需開啟遠端螢幕即可使用 Git 儲存庫或傳輸檔案。</translation>
    </message>
    <message>
        <source>Recent apps</source>
        <translation>最近使用的 App</translation>
    </message>
    <message>
        <source>No recent apps yet</source>
        <translation>還沒有最近使用的 App</translation>
    </message>
    <message>
        <source>Apps you open appear here with their saved display and quality settings.</source>
        <translation>你開啟的 App會顯示在這裡，並保留其顯示和畫質設定。</translation>
    </message>
    <message>
        <source>Open %@ using its last display and quality settings</source>
        <translation>使用上次的顯示和畫質設定開啟 %@</translation>
    </message>
    <message>
        <source>Preparing desktop…</source>
        <translation>正在準備桌面…</translation>
    </message>
    <message>
        <source>Opening app…</source>
        <translation>正在開啟 App…</translation>
    </message>
    <message>
        <source>Choose content</source>
        <translation>選擇內容</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>中斷連線</translation>
    </message>
    <message>
        <source>Closing a remote screen keeps this computer connected.</source>
        <translation>關閉遠端螢幕後，這台電腦仍保持連線。</translation>
    </message>
    <message>
        <source>Prevents idle sleep and locking while Brimvale runs.</source>
        <translation>在 Brimvale 執行時阻止閒置睡眠和鎖定螢幕。</translation>
    </message>
    <message>
        <source>Paused until you sign in</source>
        <translation>已暫停，直到你登入</translation>
    </message>
    <message>
        <source>Paused while the desktop is unavailable</source>
        <translation>桌面不可用，已暫停</translation>
    </message>
    <message>
        <source>Could not keep this computer awake</source>
        <translation>無法讓這台電腦保持喚醒</translation>
    </message>
    <message>
        <source>macOS could not enable Keep awake (%@). Try again.</source>
        <translation>桌面無法啟用保持喚醒（%@）。請重試。</translation>
    </message>
    <message>
        <source>macOS could not release a Keep awake request. Try again.</source>
        <translation>桌面無法釋放保持喚醒請求。請重試。</translation>
    </message>
    <message>
        <source>Mind Map</source>
        <translation>心智圖</translation>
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
        <translation>筆記</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截圖</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>螢幕錄製</translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation>顯示設定</translation>
    </message>
    <message>
        <source>Bluetooth Keyboard &amp; Mouse</source>
        <translation>藍牙鍵盤和滑鼠</translation>
    </message>
    <message>
        <source>Keyboard &amp; Mouse over the Local Network</source>
        <translation>透過區域網路共享鍵盤和滑鼠</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>翻譯</translation>
    </message>
    <message>
        <source>JSON Formatter</source>
        <translation>JSON 格式化</translation>
    </message>
    <message>
        <source>API Debugger</source>
        <translation>API 除錯</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Container Manager</source>
        <translation>容器管理</translation>
    </message>
    <message>
        <source>Disk Cleanup</source>
        <translation>磁碟清理</translation>
    </message>
    <message>
        <source>Permission guide</source>
        <translation>權限指南</translation>
    </message>
    <message>
        <source>Close permission guide</source>
        <translation>關閉權限指南</translation>
    </message>
    <message>
        <source>Drag Brimvale to the Screen &amp; System Audio Recording list above.</source>
        <translation>此桌面擷取螢幕無需授權。</translation>
    </message>
    <message>
        <source>Open Screen &amp; System Audio Recording in System Settings, then drag Brimvale into that list.</source>
        <translation>此桌面擷取螢幕無需授權；在 Wayland 上，每次開始擷取時都會詢問。</translation>
    </message>
    <message>
        <source>Drag Brimvale to the System Audio Recording Only list above.</source>
        <translation>此桌面錄製系統音訊無需授權。</translation>
    </message>
    <message>
        <source>Open System Audio Recording Only in System Settings, then drag Brimvale into that list.</source>
        <translation>此桌面錄製系統音訊無需授權。</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Accessibility.</source>
        <translation>請在「設定」中開啟「輔助功能」並啟用一項輔助功能，以便 Brimvale 讀取其他 App 的控制項。</translation>
    </message>
    <message>
        <source>Open Privacy &amp; Security → Accessibility in System Settings, then drag Brimvale into that list.</source>
        <translation>請在「設定」中開啟「輔助功能」並啟用一項輔助功能，以便 Brimvale 讀取其他 App 的控制項。</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Full Disk Access.</source>
        <translation>此桌面存取檔案無需授權：Brimvale 可以讀取你的帳號能讀取的內容。</translation>
    </message>
    <message>
        <source>Open Full Disk Access in System Settings, then drag Brimvale into that list.</source>
        <translation>此桌面存取檔案無需授權：Brimvale 可以讀取你的帳號能讀取的內容。</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Input Monitoring.</source>
        <translation>此桌面監聽按鍵無需授權。</translation>
    </message>
    <message>
        <source>Open Input Monitoring in System Settings, then drag Brimvale into that list.</source>
        <translation>此桌面監聽按鍵無需授權。</translation>
    </message>
    <message>
        <source>Choose version</source>
        <translation>選擇版本</translation>
    </message>
    <message>
        <source>Collapse Office</source>
        <translation>收起辦公</translation>
    </message>
    <message>
        <source>Expand Office</source>
        <translation>展開辦公</translation>
    </message>
    <message>
        <source>Collapse utilities</source>
        <translation>收起實用工具</translation>
    </message>
    <message>
        <source>Expand utilities</source>
        <translation>展開實用工具</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>已展開</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>已收起</translation>
    </message>
    <message>
        <source>My Mac</source>
        <translation>我的電腦</translation>
    </message>
    <message>
        <source>Remote session active</source>
        <translation>遠端工作階段進行中</translation>
    </message>
    <message>
        <source>Remote devices</source>
        <translation>遠端裝置</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>這台電腦</translation>
    </message>
    <message>
        <source>Git repositories</source>
        <translation>Git 儲存庫</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>任務</translation>
    </message>
    <message>
        <source>File transfer</source>
        <translation>檔案傳輸</translation>
    </message>
    <message>
        <source>Shared Clipboard</source>
        <translation>共享剪貼簿</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>終端機</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>辦公</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>實用工具</translation>
    </message>
    <message>
        <source>%@ is not available in this version of Brimvale yet.</source>
        <translation>此版本的 Brimvale 暫不提供 %@。</translation>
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
        <translation>無法開始更新</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Use default destination</source>
        <translation>使用預設位置</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一個</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一個</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>尋找</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>未找到</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 個相符項目</translation>
    </message>
    <message>
        <source>%lld matches</source>
        <translation>%lld 個相符項目</translation>
    </message>
    <message>
        <source>Brimvale keeps your session in the desktop&apos;s password store, which is not available. Start or unlock it (for example GNOME Keyring or KWallet), then choose Retry.</source>
        <translation>Brimvale 將你的工作階段儲存在桌面的密碼儲存中，但它目前無法使用。請啟動或解鎖它（例如 GNOME 鑰匙圈或 KWallet），然後選擇「重試」。</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>已刪除</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>已新增</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Keep %@</source>
        <translation>保留 %@</translation>
    </message>
    <message>
        <source>Shared Clipboards Differ</source>
        <translation>共享剪貼簿內容不一致</translation>
    </message>
    <message>
        <source>Choose which content to keep. The other device will be overwritten and synced.</source>
        <translation>請選擇要保留的內容。另一部裝置上的內容將被覆蓋並同步。</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>複製文字</translation>
    </message>
    <message>
        <source>Paste at cursor</source>
        <translation>貼上到游標處</translation>
    </message>
    <message>
        <source>Clear text</source>
        <translation>清除文字</translation>
    </message>
    <message>
        <source>Clear all shared text</source>
        <translation>清除所有共享文字</translation>
    </message>
    <message>
        <source>Type or paste Markdown…</source>
        <translation>輸入或貼上 Markdown…</translation>
    </message>
    <message>
        <source>Syncing shared text…</source>
        <translation>正在同步共享文字…</translation>
    </message>
    <message>
        <source>Clear shared clipboard?</source>
        <translation>要清除共享剪貼簿嗎？</translation>
    </message>
    <message>
        <source>This clears the shared text on this device and the connected computer.</source>
        <translation>這會清除本裝置和已連線電腦上的共享文字。</translation>
    </message>
    <message>
        <source>This clears the saved shared clipboard text on this device.</source>
        <translation>這會清除本裝置上儲存的共享剪貼簿文字。</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to sync Shared Clipboard.</source>
        <translation>請在另一部裝置上更新 Brimvale 以同步共享剪貼簿。</translation>
    </message>
    <message>
        <source>Waiting for the other device…</source>
        <translation>正在等待另一部裝置…</translation>
    </message>
    <message>
        <source>Unexpected end of input; expected &apos;%@&apos;.</source>
        <translation>輸入意外結束；應為「%@」。</translation>
    </message>
    <message>
        <source>Expected a value but found %@.</source>
        <translation>此處應為值，但找到了 %@。</translation>
    </message>
    <message>
        <source>Expected a double-quoted key but found %@.</source>
        <translation>此處應為雙引號括住的鍵，但找到了 %@。</translation>
    </message>
    <message>
        <source>Expected &apos;,&apos; or &apos;%@&apos; but found %@.</source>
        <translation>此處應為「,」或「%@」，但找到了 %@。</translation>
    </message>
    <message>
        <source>Trailing comma before &apos;%@&apos; is not allowed.</source>
        <translation>「%@」前不允許有多餘的逗號。</translation>
    </message>
    <message>
        <source>Expected &apos;%@&apos; but found &apos;%@&apos;.</source>
        <translation>此處應為「%@」，但找到了「%@」。</translation>
    </message>
    <message>
        <source>Control character %@ must be escaped in strings.</source>
        <translation>字串中的控制字元 %@ 必須跳脫。</translation>
    </message>
    <message>
        <source>Invalid escape sequence %@.</source>
        <translation>無效的跳脫序列 %@。</translation>
    </message>
    <message>
        <source>Unexpected %@ in number.</source>
        <translation>數字中出現意外的 %@。</translation>
    </message>
    <message>
        <source>%@ is not a valid JSON number.</source>
        <translation>%@ 不是有效的 JSON 數字。</translation>
    </message>
    <message>
        <source>JSON literals are lowercase; use %@ instead of %@.</source>
        <translation>JSON 字面值為小寫；請使用 %@ 而非 %@。</translation>
    </message>
    <message>
        <source>Unexpected %@; expected a string, number, object, array, true, false, or null.</source>
        <translation>意外的 %@；此處應為字串、數字、物件、陣列、true、false 或 null。</translation>
    </message>
    <message>
        <source>Nesting is deeper than %@ levels.</source>
        <translation>巢狀超過 %@ 層。</translation>
    </message>
    <message>
        <source>The input is empty.</source>
        <translation>輸入為空。</translation>
    </message>
    <message>
        <source>Unexpected end of input; expected a value.</source>
        <translation>輸入意外結束；此處應為值。</translation>
    </message>
    <message>
        <source>Strings must use double quotes, not single quotes.</source>
        <translation>字串必須使用雙引號，而非單引號。</translation>
    </message>
    <message>
        <source>Curly quotes are not valid; use straight double quotes.</source>
        <translation>彎引號無效；請使用直雙引號。</translation>
    </message>
    <message>
        <source>Object keys must be double-quoted strings.</source>
        <translation>物件的鍵必須是雙引號括住的字串。</translation>
    </message>
    <message>
        <source>Comments are not allowed in JSON.</source>
        <translation>JSON 中不允許註解。</translation>
    </message>
    <message>
        <source>Missing &apos;:&apos; after object key.</source>
        <translation>物件鍵後缺少「:」。</translation>
    </message>
    <message>
        <source>Unterminated string; missing closing double quote.</source>
        <translation>字串未結束；缺少結尾的雙引號。</translation>
    </message>
    <message>
        <source>Strings cannot contain line breaks; add the closing quote or write \n.</source>
        <translation>字串不能包含換行；請補上結尾引號或寫成 \n。</translation>
    </message>
    <message>
        <source>Invalid Unicode escape; expected four hex digits after \u.</source>
        <translation>無效的 Unicode 跳脫；\u 後應為四位十六進位數字。</translation>
    </message>
    <message>
        <source>Numbers cannot have leading zeros.</source>
        <translation>數字不能有前導零。</translation>
    </message>
    <message>
        <source>Numbers cannot start with &apos;+&apos;.</source>
        <translation>數字不能以「+」開頭。</translation>
    </message>
    <message>
        <source>Numbers need a digit before the decimal point.</source>
        <translation>小數點前需要有數字。</translation>
    </message>
    <message>
        <source>Expected a digit after &apos;-&apos;.</source>
        <translation>「-」後應為數字。</translation>
    </message>
    <message>
        <source>Expected a digit after the decimal point.</source>
        <translation>小數點後應為數字。</translation>
    </message>
    <message>
        <source>Expected a digit in the exponent.</source>
        <translation>指數中應為數字。</translation>
    </message>
    <message>
        <source>Unexpected data after the root value.</source>
        <translation>根值之後有多餘的資料。</translation>
    </message>
    <message>
        <source>Missing comma between object members.</source>
        <translation>物件成員之間缺少逗號。</translation>
    </message>
    <message>
        <source>Missing comma between array elements.</source>
        <translation>陣列元素之間缺少逗號。</translation>
    </message>
    <message>
        <source>The file is larger than 32 MB.</source>
        <translation>檔案大於 32 MB。</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text.</source>
        <translation>檔案不是 UTF-8 文字。</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>無法打開檔案。</translation>
    </message>
    <message>
        <source>The clipboard does not contain text.</source>
        <translation>剪貼簿中沒有文字。</translation>
    </message>
    <message>
        <source>There is no valid JSON to copy.</source>
        <translation>沒有可拷貝的有效 JSON。</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>無法儲存檔案。</translation>
    </message>
    <message>
        <source>There is no valid JSON to save.</source>
        <translation>沒有可儲存的有效 JSON。</translation>
    </message>
    <message>
        <source>Format, validate and explore JSON.</source>
        <translation>格式化、驗證和瀏覽 JSON。</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>輸入</translation>
    </message>
    <message>
        <source>Paste or type JSON, or drop a .json file here.</source>
        <translation>貼上或輸入 JSON，或將 .json 檔案拖放到此處。</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON 檔案 (*.json)</translation>
    </message>
    <message>
        <source>Plain text (*.txt *.text)</source>
        <translation>純文字 (*.txt *.text)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有檔案 (*)</translation>
    </message>
    <message>
        <source>Formatted JSON appears here.</source>
        <translation>格式化後的 JSON 會顯示在這裡。</translation>
    </message>
    <message>
        <source>Tree and text views update as you type.</source>
        <translation>樹狀檢視和文字檢視會隨輸入更新。</translation>
    </message>
    <message>
        <source>Fix the error to see the result.</source>
        <translation>修正錯誤後即可查看結果。</translation>
    </message>
    <message>
        <source>Go to Error</source>
        <translation>前往錯誤</translation>
    </message>
    <message>
        <source>Validating…</source>
        <translation>正在驗證…</translation>
    </message>
    <message>
        <source>Paste, type, or open JSON to validate it.</source>
        <translation>貼上、輸入或打開 JSON 以進行驗證。</translation>
    </message>
    <message>
        <source>Valid JSON</source>
        <translation>有效的 JSON</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>打開…</translation>
    </message>
    <message>
        <source>Tree</source>
        <translation>樹狀</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Copy Formatted JSON</source>
        <translation>拷貝格式化後的 JSON</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>另存新檔…</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>全部展開</translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation>全部收合</translation>
    </message>
    <message>
        <source>Indent</source>
        <translation>縮排</translation>
    </message>
    <message>
        <source>2 Spaces</source>
        <translation>2 個空格</translation>
    </message>
    <message>
        <source>4 Spaces</source>
        <translation>4 個空格</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>定位字元</translation>
    </message>
    <message>
        <source>Minify</source>
        <translation>壓縮</translation>
    </message>
    <message>
        <source>Sort Keys</source>
        <translation>依鍵排序</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>物件</translation>
    </message>
    <message>
        <source>Array</source>
        <translation>陣列</translation>
    </message>
    <message>
        <source>String</source>
        <translation>字串</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>數字</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>布林值</translation>
    </message>
    <message>
        <source>Null</source>
        <translation>空值</translation>
    </message>
    <message>
        <source>Line %@, column %@ (offset %@)</source>
        <translation>第 %@ 行，第 %@ 欄（偏移 %@）</translation>
    </message>
    <message>
        <source>Nodes: %@</source>
        <translation>節點：%@</translation>
    </message>
    <message>
        <source>Depth: %@</source>
        <translation>深度：%@</translation>
    </message>
    <message>
        <source>Showing %@ of %@ nodes</source>
        <translation>顯示 %@ 個節點（共 %@ 個）</translation>
    </message>
    <message>
        <source>JSON input</source>
        <translation>JSON 輸入</translation>
    </message>
    <message>
        <source>Copy Value</source>
        <translation>拷貝值</translation>
    </message>
    <message>
        <source>Copy Key</source>
        <translation>拷貝鍵</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>拷貝路徑</translation>
    </message>
    <message>
        <source>Sync status unavailable · Update the remote app</source>
        <translation>同步狀態無法使用 · 請更新遠端電腦上的應用程式</translation>
    </message>
    <message>
        <source>Branch not on origin · Publish to share it</source>
        <translation>分支不在 origin 上 · 發佈後即可共享</translation>
    </message>
    <message>
        <source>Branches have diverged</source>
        <translation>分支已分歧</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>已是最新</translation>
    </message>
    <message>
        <source>Changes to sync</source>
        <translation>有待同步的變更</translation>
    </message>
    <message>
        <source>No upstream · Push to set tracking</source>
        <translation>沒有上游分支 · 推送以設定追蹤</translation>
    </message>
    <message>
        <source>No origin remote</source>
        <translation>沒有 origin 遠端儲存庫</translation>
    </message>
    <message>
        <source>Upstream unavailable · Fetch to refresh</source>
        <translation>上游分支無法使用 · 擷取以重新整理</translation>
    </message>
    <message>
        <source>Detached HEAD · Select a local branch to sync</source>
        <translation>分離的 HEAD · 請選擇一個本機分支進行同步</translation>
    </message>
    <message>
        <source>Create the first commit to sync</source>
        <translation>建立第一個提交後即可同步</translation>
    </message>
    <message>
        <source>Sync status unavailable</source>
        <translation>同步狀態無法使用</translation>
    </message>
    <message>
        <source>%lld to push · %lld to pull</source>
        <translation>%lld 個待推送 · %lld 個待拉取</translation>
    </message>
    <message>
        <source>Fetched %@</source>
        <translation>擷取於 %@</translation>
    </message>
    <message>
        <source>Fetch to update remote status</source>
        <translation>擷取以更新遠端狀態</translation>
    </message>
    <message>
        <source>Tracking %@ · %@</source>
        <translation>追蹤 %@ · %@</translation>
    </message>
    <message>
        <source>Paste multiple lines into Terminal?</source>
        <translation>要將多行內容貼上到終端機嗎？</translation>
    </message>
    <message>
        <source>The pasted text may run commands immediately.</source>
        <translation>貼上的文字可能會立即執行指令。</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新啟動</translation>
    </message>
    <message>
        <source>Starting Terminal…</source>
        <translation>正在啟動終端機…</translation>
    </message>
    <message>
        <source>Projects and Folders</source>
        <translation>專案和檔案夾</translation>
    </message>
    <message>
        <source>Add Project or Folder…</source>
        <translation>加入專案或檔案夾…</translation>
    </message>
    <message>
        <source>Locate Folder…</source>
        <translation>尋找檔案夾…</translation>
    </message>
    <message>
        <source>Remove Project</source>
        <translation>移除專案</translation>
    </message>
    <message>
        <source>New Terminal Tab</source>
        <translation>新增終端機標籤頁</translation>
    </message>
    <message>
        <source>Split Right</source>
        <translation>向右分割</translation>
    </message>
    <message>
        <source>Leave Terminal</source>
        <translation>離開終端機</translation>
    </message>
    <message>
        <source>Split Down</source>
        <translation>向下分割</translation>
    </message>
    <message>
        <source>Rename Tab</source>
        <translation>重新命名標籤頁</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>關閉標籤頁</translation>
    </message>
    <message>
        <source>Folder Unavailable</source>
        <translation>檔案夾無法使用</translation>
    </message>
    <message>
        <source>No Terminal Tabs</source>
        <translation>沒有終端機標籤頁</translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation>個人檔案夾</translation>
    </message>
    <message>
        <source>Shell </source>
        <translation>終端 </translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation>選擇檔案夾…</translation>
    </message>
    <message>
        <source>Remove this terminal project?</source>
        <translation>要移除此終端機專案嗎？</translation>
    </message>
    <message>
        <source>This will close the terminal sessions for </source>
        <translation>這將關閉以下專案的終端機工作階段：</translation>
    </message>
    <message>
        <source>Tab Name</source>
        <translation>標籤頁名稱</translation>
    </message>
    <message>
        <source>The terminal directory is unavailable.</source>
        <translation>終端機目錄無法使用。</translation>
    </message>
    <message>
        <source>New Terminal in Home Folder</source>
        <translation>在個人檔案夾中新增終端機</translation>
    </message>
    <message>
        <source>Open in Terminal</source>
        <translation>在終端機中開啟</translation>
    </message>
    <message>
        <source>Show or Hide Command History</source>
        <translation>顯示或隱藏指令記錄</translation>
    </message>
    <message>
        <source>Command History</source>
        <translation>指令記錄</translation>
    </message>
    <message>
        <source>Command History Options</source>
        <translation>指令記錄選項</translation>
    </message>
    <message>
        <source>Search History</source>
        <translation>搜尋記錄</translation>
    </message>
    <message>
        <source>Insert at Cursor</source>
        <translation>在游標處插入</translation>
    </message>
    <message>
        <source>Remove from History</source>
        <translation>從記錄中移除</translation>
    </message>
    <message>
        <source>Command history stays in this Mac’s Application Support folder. It isn’t synced or backed up.</source>
        <translation>指令記錄保存在這台電腦的資料檔案夾中，不會同步或備份。</translation>
    </message>
    <message>
        <source>Command history and suggestions work with zsh. This terminal uses %@.</source>
        <translation>指令記錄和建議適用於 zsh。此終端機使用 %@。</translation>
    </message>
    <message>
        <source>Commands you run in the terminal appear here. Click one to insert it at the cursor.</source>
        <translation>你在終端機中執行的指令會顯示在這裡。按一下指令即可在游標處插入。</translation>
    </message>
    <message>
        <source>Saving new commands is off.</source>
        <translation>已關閉儲存新指令。</translation>
    </message>
    <message>
        <source>No matching commands.</source>
        <translation>沒有符合的指令。</translation>
    </message>
    <message>
        <source>· %lld times</source>
        <translation>· %lld 次</translation>
    </message>
    <message>
        <source>Insert at the cursor</source>
        <translation>在游標處插入</translation>
    </message>
    <message>
        <source>Save New Commands</source>
        <translation>儲存新指令</translation>
    </message>
    <message>
        <source>Clear History…</source>
        <translation>清除記錄…</translation>
    </message>
    <message>
        <source>Clear command history?</source>
        <translation>要清除指令記錄嗎？</translation>
    </message>
    <message>
        <source>This removes every saved command. It can’t be undone.</source>
        <translation>這將移除所有已儲存的指令，且無法復原。</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>清除記錄</translation>
    </message>
    <message>
        <source>Hide Command History</source>
        <translation>隱藏指令記錄</translation>
    </message>
    <message>
        <source>Show Command History</source>
        <translation>顯示指令記錄</translation>
    </message>
    <message>
        <source>Remote control off</source>
        <translation>遠端控制已關閉</translation>
    </message>
    <message>
        <source>Setup required</source>
        <translation>需要設定</translation>
    </message>
    <message>
        <source>Ready to connect</source>
        <translation>可以連線</translation>
    </message>
    <message>
        <source>Allow your other devices to connect to this computer.</source>
        <translation>允許你的其他裝置連線到這台電腦。</translation>
    </message>
    <message>
        <source>Allow remote control</source>
        <translation>允許遠端控制</translation>
    </message>
    <message>
        <source>LAN address</source>
        <translation>區域網路位址</translation>
    </message>
    <message>
        <source>For manual connections.</source>
        <translation>用於手動連線。</translation>
    </message>
    <message>
        <source>Change code</source>
        <translation>更換代碼</translation>
    </message>
    <message>
        <source>End remote control</source>
        <translation>結束遠端控制</translation>
    </message>
    <message>
        <source>Privacy Screen</source>
        <translation>隱私螢幕</translation>
    </message>
    <message>
        <source>Lock now</source>
        <translation>立即鎖定</translation>
    </message>
    <message>
        <source>Cover this computer’s displays when a controller connects, or lock now while keeping apps running. Use this computer’s login password to uncover them.</source>
        <translation>在控制裝置連線時遮蓋這台電腦的顯示器，或立即鎖定並讓 App 繼續執行。使用這台電腦的登入密碼解除遮蓋。</translation>
    </message>
    <message>
        <source>Git from connected devices</source>
        <translation>來自已連線裝置的 Git</translation>
    </message>
    <message>
        <source>Lets a connected device add and clone repositories on this computer. You confirm each one.</source>
        <translation>允許已連線的裝置在這台電腦上加入和複製儲存庫。每一次都需要你確認。</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>權限</translation>
    </message>
    <message>
        <source>Share your screen and app windows.</source>
        <translation>分享你的螢幕和 App 視窗。</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>輔助使用</translation>
    </message>
    <message>
        <source>Allow clicks, typing, and window control.</source>
        <translation>允許點按、輸入和視窗控制。</translation>
    </message>
    <message>
        <source>No local address available</source>
        <translation>沒有可用的本機位址</translation>
    </message>
    <message>
        <source>Authorization code</source>
        <translation>授權代碼</translation>
    </message>
    <message>
        <source>Enter on your other device.</source>
        <translation>在你的其他裝置上輸入。</translation>
    </message>
    <message>
        <source>Permissions required</source>
        <translation>需要權限</translation>
    </message>
    <message>
        <source>Grant permissions below.</source>
        <translation>請在下方授予權限。</translation>
    </message>
    <message>
        <source>Remote control is off</source>
        <translation>遠端控制已關閉</translation>
    </message>
    <message>
        <source>Turn on remote control to see the code.</source>
        <translation>開啟遠端控制以查看代碼。</translation>
    </message>
    <message>
        <source>Privacy Screen is on</source>
        <translation>隱私螢幕已開啟</translation>
    </message>
    <message>
        <source>Granted</source>
        <translation>已授權</translation>
    </message>
    <message>
        <source>No display available</source>
        <translation>沒有可用的顯示器</translation>
    </message>
    <message>
        <source>Title must be %lld characters or fewer.</source>
        <translation>標題不能超過 %lld 個字元。</translation>
    </message>
    <message>
        <source>Notes must be %lld characters or fewer.</source>
        <translation>備註不能超過 %lld 個字元。</translation>
    </message>
    <message>
        <source>Name must be %lld characters or fewer.</source>
        <translation>名稱不能超過 %lld 個字元。</translation>
    </message>
    <message>
        <source>Sign in to manage your tasks.</source>
        <translation>登入後即可管理任務。</translation>
    </message>
    <message>
        <source>Enter a task title.</source>
        <translation>請輸入任務標題。</translation>
    </message>
    <message>
        <source>Enter a name.</source>
        <translation>請輸入名稱。</translation>
    </message>
    <message>
        <source>A %@ with this name already exists.</source>
        <translation>已存在同名的 %@。</translation>
    </message>
    <message>
        <source>Could not save tasks on this device. Check available storage and try again.</source>
        <translation>無法在此裝置上儲存任務。請檢查可用儲存空間後再試一次。</translation>
    </message>
    <message>
        <source>Could not read saved tasks. Your local file has been preserved.</source>
        <translation>無法讀取已儲存的任務。你的本機檔案已保留。</translation>
    </message>
    <message>
        <source>Could not upload. Your changes are saved on this device. </source>
        <translation>無法上傳。你的變更已儲存在此裝置上。</translation>
    </message>
    <message>
        <source>Could not refresh. Existing tasks have been kept. </source>
        <translation>無法重新整理。現有任務已保留。</translation>
    </message>
    <message>
        <source>Could not upload this change.</source>
        <translation>無法上傳此變更。</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>Rendering preview…</source>
        <translation>正在轉譯預覽…</translation>
    </message>
    <message>
        <source>Edit Markdown</source>
        <translation>編輯 Markdown</translation>
    </message>
    <message>
        <source>Preview Markdown</source>
        <translation>預覽 Markdown</translation>
    </message>
    <message>
        <source>Could not load Markdown preview.</source>
        <translation>無法載入 Markdown 預覽。</translation>
    </message>
    <message>
        <source>Markdown preview stopped. Switch to Edit and reopen Preview.</source>
        <translation>Markdown 預覽已停止。請切換到編輯，然後重新打開預覽。</translation>
    </message>
    <message>
        <source>Could not render Markdown: </source>
        <translation>無法轉譯 Markdown：</translation>
    </message>
    <message>
        <source>New Terminal</source>
        <translation>新增終端機</translation>
    </message>
    <message>
        <source>Search repositories</source>
        <translation>搜尋儲存庫</translation>
    </message>
    <message>
        <source>Couldn’t load Git repositories.</source>
        <translation>無法載入 Git 儲存庫。</translation>
    </message>
    <message>
        <source>No local Git repositories added.</source>
        <translation>尚未加入本機 Git 儲存庫。</translation>
    </message>
    <message>
        <source>No matching repositories.</source>
        <translation>沒有符合的儲存庫。</translation>
    </message>
    <message>
        <source>Show Command Suggestions</source>
        <translation>顯示指令建議</translation>
    </message>
    <message>
        <source>Command Suggestions</source>
        <translation>指令建議</translation>
    </message>
    <message>
        <source>↓ Select   ⏎ Insert   ⎋ Hide</source>
        <translation>↓ 選擇   ⏎ 插入   ⎋ 隱藏</translation>
    </message>
    <message>
        <source>Ready to start local shell.</source>
        <translation>準備啟動本機 Shell。</translation>
    </message>
    <message>
        <source>Starting %@…</source>
        <translation>正在啟動 %@…</translation>
    </message>
    <message>
        <source>Local shell failed: %@</source>
        <translation>本機 Shell 啟動失敗：%@</translation>
    </message>
    <message>
        <source>Running %@.</source>
        <translation>正在執行 %@。</translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <translation>已中斷連線。</translation>
    </message>
    <message>
        <source>Local shell exited with code %lld.</source>
        <translation>本機 Shell 已結束，代碼 %lld。</translation>
    </message>
    <message>
        <source>Note changes could not be saved. Discard the unsaved edits and sign out?</source>
        <translation>無法儲存筆記的變更。要捨棄未儲存的編輯並登出嗎？</translation>
    </message>
    <message>
        <source>Brimvale Privacy Screen</source>
        <translation>Brimvale 隱私螢幕</translation>
    </message>
    <message>
        <source>Login password</source>
        <translation>登入密碼</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>解鎖</translation>
    </message>
    <message>
        <source>Enter the login password for this computer.</source>
        <translation>輸入這部電腦的登入密碼。</translation>
    </message>
    <message>
        <source>Click or press a key to unlock.</source>
        <translation>按一下或按任意鍵以解鎖。</translation>
    </message>
    <message>
        <source>Try again in a moment.</source>
        <translation>請稍後再試。</translation>
    </message>
    <message>
        <source>Could not verify the login password.</source>
        <translation>無法驗證登入密碼。</translation>
    </message>
    <message>
        <source>Remote content</source>
        <translation>遠端內容</translation>
    </message>
    <message>
        <source>End the current control session before choosing other content.</source>
        <translation>請先結束目前的控制工作階段，再選擇其他內容。</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <source>App Windows</source>
        <translation>App 視窗</translation>
    </message>
    <message>
        <source>Capture mode</source>
        <translation>擷取模式</translation>
    </message>
    <message>
        <source>Choose apps</source>
        <translation>選擇 App</translation>
    </message>
    <message>
        <source>Refresh windows</source>
        <translation>重新整理視窗</translation>
    </message>
    <message>
        <source>Search apps or windows</source>
        <translation>搜尋 App 或視窗</translation>
    </message>
    <message>
        <source>Windows return to their original positions and sizes when control ends.</source>
        <translation>控制結束後，視窗會回到原本的位置和大小。</translation>
    </message>
    <message>
        <source>Choose a display</source>
        <translation>選擇顯示器</translation>
    </message>
    <message>
        <source>Refresh displays</source>
        <translation>重新整理顯示器</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>顯示器</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>寬度</translation>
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
        <translation>影格速率</translation>
    </message>
    <message>
        <source>%lld fps</source>
        <translation>%lld 格/秒</translation>
    </message>
    <message>
        <source>Update Brimvale on the computer to choose 10, 15 or 20 fps and adjust quality.</source>
        <translation>請在這部電腦上更新 Brimvale，以選擇 10、15 或 20 fps 並調整畫質。</translation>
    </message>
    <message>
        <source>Quality and bandwidth</source>
        <translation>畫質和頻寬</translation>
    </message>
    <message>
        <source>Someone is unlocking Privacy Screen on the Mac. Remote control is paused.</source>
        <translation>有人正在解鎖這部電腦的隱私螢幕。遠端控制已暫停。</translation>
    </message>
    <message>
        <source>Secure Keyboard Entry is active on the Mac. Remote control will resume when it ends.</source>
        <translation>這部電腦正在使用安全鍵盤輸入。結束後遠端控制將會恢復。</translation>
    </message>
    <message>
        <source>Privacy Screen could not start. Check Input Monitoring and Accessibility on the Mac.</source>
        <translation>隱私螢幕無法啟動。請檢查這部電腦上的輸入監控和輔助使用權限。</translation>
    </message>
    <message>
        <source>The Mac is locked. Unlock it locally to resume the remote desktop.</source>
        <translation>這部電腦已鎖定。請在本機解鎖以恢復遠端桌面。</translation>
    </message>
    <message>
        <source>Already open</source>
        <translation>已開啟</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>已選取</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>未選取</translation>
    </message>
    <message>
        <source>No windows available. Enable Screen Recording on the computer, open an app and refresh.</source>
        <translation>沒有可用的視窗。請在遠端電腦上開啟一個 App 後重新整理。</translation>
    </message>
    <message>
        <source>No matching apps or windows.</source>
        <translation>沒有相符的 App 或視窗。</translation>
    </message>
    <message>
        <source>%lld selected · %lld available slots</source>
        <translation>已選取 %lld 個 · 可用位置 %lld 個</translation>
    </message>
    <message>
        <source>Custom · %lld × %lld</source>
        <translation>自訂 · %lld × %lld</translation>
    </message>
    <message>
        <source>Primary display</source>
        <translation>主要顯示器</translation>
    </message>
    <message>
        <source>Connected apps (%lld/%lld)</source>
        <translation>已連線的 App（%lld/%lld）</translation>
    </message>
    <message>
        <source>Connected screens</source>
        <translation>已連線的螢幕</translation>
    </message>
    <message>
        <source>All app screens stream together. Select a tab to switch. Removing an app restores its windows without quitting it.</source>
        <translation>所有 App 畫面會同時串流。選擇標籤頁即可切換。移除 App 會復原其視窗，但不會結束 App。</translation>
    </message>
    <message>
        <source>Apps stay connected when switching tabs. Only the active app streams. Removing an app restores its windows without quitting it.</source>
        <translation>切換標籤頁時 App 會保持連線，只串流目前的 App。移除 App 會復原其視窗，但不會結束 App。</translation>
    </message>
    <message>
        <source>Mirror the computer’s existing desktop.</source>
        <translation>鏡像輸出這部電腦現有的桌面。</translation>
    </message>
    <message>
        <source>Show each app’s windows and dialogs on a dedicated desktop.</source>
        <translation>在專用桌面上顯示每個 App 的視窗和對話框。</translation>
    </message>
    <message>
        <source>Add and open</source>
        <translation>加入並開啟</translation>
    </message>
    <message>
        <source>Start control</source>
        <translation>開始控制</translation>
    </message>
    <message>
        <source>Enter a valid desktop width and height.</source>
        <translation>請輸入有效的桌面寬度和高度。</translation>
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
        <translation>請先結束目前的標籤頁，再開始分割 App 或加入其他視窗。</translation>
    </message>
    <message>
        <source>Drag Brimvale into the system permissions list</source>
        <translation>將 Brimvale 程式檔案拖到需要該程式的設定中</translation>
    </message>
    <message>
        <source>If already listed, turn on Brimvale. Reopen it if prompted.</source>
        <translation>這裡沒有需要拖入此圖塊才能授權的列表；可將它拖到需要該程式的設定中，例如自動啟動。</translation>
    </message>
    <message>
        <source>Staged %lld</source>
        <translation>已暫存 %lld</translation>
    </message>
    <message>
        <source>Unstaged %lld</source>
        <translation>未暫存 %lld</translation>
    </message>
    <message>
        <source>Unstage all</source>
        <translation>全部取消暫存</translation>
    </message>
    <message>
        <source>Stage all</source>
        <translation>全部暫存</translation>
    </message>
    <message>
        <source>Discard all</source>
        <translation>全部捨棄</translation>
    </message>
    <message>
        <source>Discard all unstaged changes</source>
        <translation>捨棄所有未暫存的變更</translation>
    </message>
    <message>
        <source>Discard requires a remote computer with an updated Brimvale app</source>
        <translation>捨棄變更需要遠端電腦上的 Brimvale 為新版本</translation>
    </message>
    <message>
        <source>No files</source>
        <translation>沒有檔案</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>捨棄</translation>
    </message>
    <message>
        <source>Unstage</source>
        <translation>取消暫存</translation>
    </message>
    <message>
        <source>Stage</source>
        <translation>暫存</translation>
    </message>
    <message>
        <source>Branches</source>
        <translation>分支</translation>
    </message>
    <message>
        <source>Remote computer</source>
        <translation>遠端電腦</translation>
    </message>
    <message>
        <source>Target: %@ · %@</source>
        <translation>目標：%@ · %@</translation>
    </message>
    <message>
        <source>Calculating…</source>
        <translation>正在計算…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>無法使用</translation>
    </message>
    <message>
        <source>Project total</source>
        <translation>專案總計</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>加入檔案夾</translation>
    </message>
    <message>
        <source>Clone repository</source>
        <translation>複製儲存庫</translation>
    </message>
    <message>
        <source>Project total · Manage worktrees and branches</source>
        <translation>專案總計 · 管理工作樹和分支</translation>
    </message>
    <message>
        <source>Fetch origin</source>
        <translation>取得 origin</translation>
    </message>
    <message>
        <source>New branch</source>
        <translation>新增分支</translation>
    </message>
    <message>
        <source>Remove repository</source>
        <translation>移除儲存庫</translation>
    </message>
    <message>
        <source>Remove this repository from the list. All files are kept.</source>
        <translation>從列表中移除此儲存庫。所有檔案都會保留。</translation>
    </message>
    <message>
        <source>Refresh repository</source>
        <translation>重新整理儲存庫</translation>
    </message>
    <message>
        <source>History</source>
        <translation>歷史</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Running Git operation…</source>
        <translation>正在執行 Git 操作…</translation>
    </message>
    <message>
        <source>Add a Git repository</source>
        <translation>加入 Git 儲存庫</translation>
    </message>
    <message>
        <source>Commit message</source>
        <translation>提交訊息</translation>
    </message>
    <message>
        <source>Describe your changes…</source>
        <translation>描述你的變更…</translation>
    </message>
    <message>
        <source>Open in Files</source>
        <translation>在「檔案」中打開</translation>
    </message>
    <message>
        <source>File editor unavailable</source>
        <translation>無法使用檔案編輯器</translation>
    </message>
    <message>
        <source>Local repositories</source>
        <translation>本機儲存庫</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>Connect to a computer to view its repositories</source>
        <translation>連線到一台電腦以檢視其儲存庫</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to manage Git</source>
        <translation>請更新遠端電腦上的 Brimvale 以管理 Git</translation>
    </message>
    <message>
        <source>Choose repository</source>
        <translation>選擇儲存庫</translation>
    </message>
    <message>
        <source>Add a folder or clone a repository</source>
        <translation>加入檔案夾或複製儲存庫</translation>
    </message>
    <message>
        <source>Clone a Git repository on the selected computer</source>
        <translation>在所選電腦上複製 Git 儲存庫</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to clone repositories</source>
        <translation>請更新遠端電腦上的 Brimvale 以複製儲存庫</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>拉取</translation>
    </message>
    <message>
        <source>Branches have diverged. Resolve the histories in your Git tool before a fast-forward pull.</source>
        <translation>分支已分岔。請先在你的 Git 工具中解決歷史差異，再進行快轉拉取。</translation>
    </message>
    <message>
        <source>Pull from the tracked branch</source>
        <translation>從追蹤的分支拉取</translation>
    </message>
    <message>
        <source>Publish branch</source>
        <translation>發佈分支</translation>
    </message>
    <message>
        <source>Push</source>
        <translation>推送</translation>
    </message>
    <message>
        <source>Changes %lld</source>
        <translation>變更 %lld</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to browse and edit repository files.</source>
        <translation>請更新遠端電腦上的 Brimvale 以瀏覽和編輯儲存庫檔案。</translation>
    </message>
    <message>
        <source>Change preview</source>
        <translation>變更預覽</translation>
    </message>
    <message numerus="yes">
        <source>Commit · %lld files</source>
        <translation>
            <numerusform>提交 · %lld 個檔案</numerusform>
        </translation>
    </message>
    <message>
        <source>Add repository</source>
        <translation>加入儲存庫</translation>
    </message>
    <message>
        <source>Choose an existing Git repository folder on this computer</source>
        <translation>選擇這台電腦上現有的 Git 儲存庫檔案夾</translation>
    </message>
    <message>
        <source>This deletes the worktree folder and its merged local branch. Commit or move any uncommitted or untracked files first. Branches on origin are kept.</source>
        <translation>這會刪除工作樹檔案夾及其已合併的本機分支。請先提交或移走所有未提交或未追蹤的檔案。origin 上的分支會保留。</translation>
    </message>
    <message>
        <source>Only merged local branches can be deleted. Branches on origin are kept.</source>
        <translation>只能刪除已合併的本機分支。origin 上的分支會保留。</translation>
    </message>
    <message>
        <source>Delete worktree and branch?</source>
        <translation>要刪除工作樹和分支嗎？</translation>
    </message>
    <message>
        <source>Delete local branch?</source>
        <translation>要刪除本機分支嗎？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Discard unstaged changes?</source>
        <translation>要捨棄未暫存的變更嗎？</translation>
    </message>
    <message>
        <source>Discard all unstaged changes?</source>
        <translation>要捨棄所有未暫存的變更嗎？</translation>
    </message>
    <message>
        <source>Unstaged edits to this file will be discarded. If the file is untracked, it will be deleted. Staged changes are kept.</source>
        <translation>此檔案未暫存的編輯將被捨棄。如果檔案未被追蹤，它將被刪除。已暫存的變更會保留。</translation>
    </message>
    <message>
        <source>All unstaged edits in this repository will be discarded, and untracked files will be deleted. Staged changes are kept.</source>
        <translation>此儲存庫中所有未暫存的編輯將被捨棄，未追蹤的檔案將被刪除。已暫存的變更會保留。</translation>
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
        <translation>提交歷史</translation>
    </message>
    <message>
        <source>All branches</source>
        <translation>所有分支</translation>
    </message>
    <message>
        <source>Current branch</source>
        <translation>目前分支</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>圖形</translation>
    </message>
    <message>
        <source>Graph unavailable on this peer. Update Brimvale to view merge relationships.</source>
        <translation>此裝置不提供圖形。請更新 Brimvale 以檢視合併關係。</translation>
    </message>
    <message>
        <source>Loading history…</source>
        <translation>正在載入歷史…</translation>
    </message>
    <message>
        <source>History unavailable</source>
        <translation>無法使用歷史</translation>
    </message>
    <message>
        <source>Refresh the repository to try again.</source>
        <translation>請重新整理儲存庫後再試一次。</translation>
    </message>
    <message>
        <source>No commits yet</source>
        <translation>尚無提交</translation>
    </message>
    <message>
        <source>Commits will appear here after the first commit.</source>
        <translation>首次提交後，提交會顯示在這裡。</translation>
    </message>
    <message>
        <source>Topological order</source>
        <translation>拓撲順序</translation>
    </message>
    <message>
        <source>Commit dates</source>
        <translation>提交日期</translation>
    </message>
    <message>
        <source>Latest %lld commits · %@</source>
        <translation>最近 %lld 個提交 · %@</translation>
    </message>
    <message>
        <source>Commit details</source>
        <translation>提交詳細資訊</translation>
    </message>
    <message>
        <source>Select a commit to view details</source>
        <translation>選擇一個提交以檢視詳細資訊</translation>
    </message>
    <message>
        <source>Merge commit</source>
        <translation>合併提交</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>Committed</source>
        <translation>提交時間</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>雜湊</translation>
    </message>
    <message>
        <source>Parents (%lld)</source>
        <translation>父提交 (%lld)</translation>
    </message>
    <message>
        <source>Parents unavailable</source>
        <translation>無法取得父提交</translation>
    </message>
    <message>
        <source>Outside displayed history</source>
        <translation>不在顯示的歷史中</translation>
    </message>
    <message>
        <source>Root commit</source>
        <translation>根提交</translation>
    </message>
    <message>
        <source>Could not upload. Your changes are saved on this device.</source>
        <translation>無法上傳。你的變更已儲存在此裝置上。</translation>
    </message>
    <message>
        <source>Could not refresh. Existing tasks have been kept.</source>
        <translation>無法重新整理。現有任務已保留。</translation>
    </message>
    <message>
        <source>Use 120 characters or fewer.</source>
        <translation>請使用不超過 120 個字元。</translation>
    </message>
    <message>
        <source>A project with this name already exists.</source>
        <translation>已存在同名專案。</translation>
    </message>
    <message>
        <source>A status with this name already exists.</source>
        <translation>已存在同名狀態。</translation>
    </message>
    <message>
        <source>Use 500 characters or fewer.</source>
        <translation>請使用不超過 500 個字元。</translation>
    </message>
    <message>
        <source>Enter a task title. The previous title is kept.</source>
        <translation>請輸入任務標題。已保留先前的標題。</translation>
    </message>
    <message>
        <source>Set another quick completion status before changing this status.</source>
        <translation>請先設定另一個快速完成狀態，再變更此狀態。</translation>
    </message>
    <message>
        <source>Set another default for new tasks before changing this status.</source>
        <translation>請先為新任務設定另一個預設狀態，再變更此狀態。</translation>
    </message>
    <message>
        <source>Start with a title. Add a project later.</source>
        <translation>先寫一個標題，稍後再加入專案。</translation>
    </message>
    <message>
        <source>No tasks yet</source>
        <translation>還沒有任務</translation>
    </message>
    <message>
        <source>No tasks in %@</source>
        <translation>%@ 中沒有任務</translation>
    </message>
    <message>
        <source>Options for %@</source>
        <translation>%@ 的選項</translation>
    </message>
    <message>
        <source>Add task</source>
        <translation>加入任務</translation>
    </message>
    <message>
        <source>Manage statuses…</source>
        <translation>管理狀態…</translation>
    </message>
    <message>
        <source>Add task in %@</source>
        <translation>在 %@ 中加入任務</translation>
    </message>
    <message>
        <source>Open task: %@</source>
        <translation>打開任務：%@</translation>
    </message>
    <message>
        <source>Task actions for %@</source>
        <translation>%@ 的任務操作</translation>
    </message>
    <message>
        <source>This changes the completion display of %lld %@ using %@.</source>
        <translation>這會變更 %lld %@（使用「%@」）的完成顯示。</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已刪除</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>無專案</translation>
    </message>
    <message>
        <source>Choose which changes to keep</source>
        <translation>選擇要保留的變更</translation>
    </message>
    <message>
        <source>This item was deleted on another device</source>
        <translation>此項目已在另一部裝置上刪除</translation>
    </message>
    <message>
        <source>On this device: %@</source>
        <translation>此裝置上：%@</translation>
    </message>
    <message>
        <source>Cloud: %@</source>
        <translation>雲端：%@</translation>
    </message>
    <message>
        <source>Local: %@</source>
        <translation>本機：%@</translation>
    </message>
    <message>
        <source>Local notes: %@</source>
        <translation>本機備註：%@</translation>
    </message>
    <message>
        <source>Cloud notes: %@</source>
        <translation>雲端備註：%@</translation>
    </message>
    <message>
        <source>Use cloud</source>
        <translation>使用雲端版本</translation>
    </message>
    <message>
        <source>Keep local</source>
        <translation>保留本機版本</translation>
    </message>
    <message>
        <source>Save as new task</source>
        <translation>另存為新任務</translation>
    </message>
    <message>
        <source>Task title</source>
        <translation>任務標題</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>專案</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>Notes (optional)</source>
        <translation>備註（選填）</translation>
    </message>
    <message>
        <source>Only a title is required.</source>
        <translation>只需填寫標題。</translation>
    </message>
    <message>
        <source>Create task</source>
        <translation>建立任務</translation>
    </message>
    <message>
        <source>Move tasks to</source>
        <translation>將任務移至</translation>
    </message>
    <message>
        <source>Back to statuses</source>
        <translation>返回狀態</translation>
    </message>
    <message>
        <source>Move &amp; delete</source>
        <translation>移動並刪除</translation>
    </message>
    <message>
        <source>Delete task</source>
        <translation>刪除任務</translation>
    </message>
    <message>
        <source>Delete project</source>
        <translation>刪除專案</translation>
    </message>
    <message>
        <source>%@ is your only completed status. Mark another status as completed before changing or removing it.</source>
        <translation>%@ 是你唯一的已完成狀態。請先將另一個狀態標示為已完成，再變更或移除它。</translation>
    </message>
    <message>
        <source>default for new tasks</source>
        <translation>新任務的預設狀態</translation>
    </message>
    <message>
        <source>quick completion status</source>
        <translation>快速完成狀態</translation>
    </message>
    <message>
        <source>Choose another %@ before removing %@.</source>
        <translation>請先選擇另一個%@，再移除 %@。</translation>
    </message>
    <message>
        <source>This task will be removed from your account and all devices after synchronization.</source>
        <translation>同步後，此任務將從你的帳號和所有裝置中移除。</translation>
    </message>
    <message>
        <source>task will</source>
        <translation>個任務將</translation>
    </message>
    <message>
        <source>tasks will</source>
        <translation>個任務將</translation>
    </message>
    <message>
        <source>%lld %@ move to No project. The %@ be kept.</source>
        <translation>%lld %@移至「無專案」。這些任務%@被保留。</translation>
    </message>
    <message>
        <source>Choose a status for the %lld %@ using %@.</source>
        <translation>為使用 %3$@ 的 %1$lld %2$@選擇一個狀態。</translation>
    </message>
    <message>
        <source>task</source>
        <translation>個任務</translation>
    </message>
    <message>
        <source>tasks</source>
        <translation>個任務</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>TASK DETAILS</source>
        <translation>任務詳細資訊</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>已儲存</translation>
    </message>
    <message>
        <source>Task options</source>
        <translation>任務選項</translation>
    </message>
    <message>
        <source>Delete task…</source>
        <translation>刪除任務…</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>標示為完成</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>任務</translation>
    </message>
    <message>
        <source>Add a task…</source>
        <translation>加入任務…</translation>
    </message>
    <message>
        <source>Add a task and press Return</source>
        <translation>加入任務並按 Return 鍵</translation>
    </message>
    <message>
        <source>Drag to reorder</source>
        <translation>拖移以重新排序</translation>
    </message>
    <message>
        <source>Task statuses</source>
        <translation>任務狀態</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>專案</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>新增專案</translation>
    </message>
    <message>
        <source>This workflow applies to all your projects.</source>
        <translation>此工作流程適用於你的所有專案。</translation>
    </message>
    <message>
        <source>Find projects…</source>
        <translation>尋找專案…</translation>
    </message>
    <message>
        <source>Add status</source>
        <translation>加入狀態</translation>
    </message>
    <message>
        <source>Drag to reorder. Changes also update your board.</source>
        <translation>拖移以重新排序。變更也會更新你的看板。</translation>
    </message>
    <message>
        <source>Unassigned tasks appear under No project.</source>
        <translation>未指派的任務會顯示在「無專案」下。</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>儲存變更</translation>
    </message>
    <message>
        <source>No projects yet</source>
        <translation>還沒有專案</translation>
    </message>
    <message>
        <source>No matching projects</source>
        <translation>沒有符合的專案</translation>
    </message>
    <message>
        <source>Default for new tasks</source>
        <translation>新任務的預設狀態</translation>
    </message>
    <message>
        <source>Quick completion</source>
        <translation>快速完成</translation>
    </message>
    <message>
        <source>Edit %@</source>
        <translation>編輯 %@</translation>
    </message>
    <message>
        <source>Edit status…</source>
        <translation>編輯狀態…</translation>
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
        <translation>刪除狀態…</translation>
    </message>
    <message>
        <source>%lld task</source>
        <translation>%lld 個任務</translation>
    </message>
    <message>
        <source>%lld tasks</source>
        <translation>%lld 個任務</translation>
    </message>
    <message>
        <source>Delete project…</source>
        <translation>刪除專案…</translation>
    </message>
    <message>
        <source>Project name</source>
        <translation>專案名稱</translation>
    </message>
    <message>
        <source>Projects help organize your tasks.</source>
        <translation>專案可以幫助你整理任務。</translation>
    </message>
    <message>
        <source>Create project</source>
        <translation>建立專案</translation>
    </message>
    <message>
        <source>All projects</source>
        <translation>所有專案</translation>
    </message>
    <message>
        <source>Filter project: %@</source>
        <translation>篩選專案：%@</translation>
    </message>
    <message>
        <source>Project: %@</source>
        <translation>專案：%@</translation>
    </message>
    <message>
        <source>Search projects…</source>
        <translation>搜尋專案…</translation>
    </message>
    <message>
        <source>Manage projects…</source>
        <translation>管理專案…</translation>
    </message>
    <message>
        <source>%@ status color</source>
        <translation>%@ 狀態顏色</translation>
    </message>
    <message>
        <source>Counts as completed</source>
        <translation>計為已完成</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Status name</source>
        <translation>狀態名稱</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Tasks in a completed status are checked off.</source>
        <translation>處於已完成狀態的任務會被勾選。</translation>
    </message>
    <message>
        <source>Checking off a task moves it to the quick completion status.</source>
        <translation>勾選任務會將其移至快速完成狀態。</translation>
    </message>
    <message>
        <source>Choose status</source>
        <translation>選擇狀態</translation>
    </message>
    <message>
        <source>Status: %@</source>
        <translation>狀態：%@</translation>
    </message>
    <message>
        <source>Choosing a completed status completes this task.</source>
        <translation>選擇已完成狀態會完成此任務。</translation>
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
        <translation>無優先順序</translation>
    </message>
    <message>
        <source>Priority: %@</source>
        <translation>優先順序：%@</translation>
    </message>
    <message>
        <source>Open task</source>
        <translation>打開任務</translation>
    </message>
    <message>
        <source>Move task</source>
        <translation>移動任務</translation>
    </message>
    <message>
        <source>Sign in to use Tasks</source>
        <translation>登入以使用任務</translation>
    </message>
    <message>
        <source>Use your Brimvale account. No computer connection is required.</source>
        <translation>使用你的 Brimvale 帳號。無需連線電腦。</translation>
    </message>
    <message>
        <source>Loading tasks…</source>
        <translation>正在載入任務…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Refresh tasks</source>
        <translation>重新整理任務</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>新增任務</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>看板</translation>
    </message>
    <message>
        <source>Search tasks…</source>
        <translation>搜尋任務…</translation>
    </message>
    <message>
        <source>Projects…</source>
        <translation>專案…</translation>
    </message>
    <message>
        <source>Task statuses…</source>
        <translation>任務狀態…</translation>
    </message>
    <message>
        <source>No matching tasks</source>
        <translation>沒有符合的任務</translation>
    </message>
    <message>
        <source>Try another search or clear your filters.</source>
        <translation>請嘗試其他搜尋或清除篩選條件。</translation>
    </message>
    <message>
        <source>Create your first task</source>
        <translation>建立你的第一個任務</translation>
    </message>
    <message>
        <source>Drag tasks to change status</source>
        <translation>拖移任務以變更狀態</translation>
    </message>
    <message>
        <source>Task reopened</source>
        <translation>任務已重新打開</translation>
    </message>
    <message>
        <source>Task completed</source>
        <translation>任務已完成</translation>
    </message>
    <message>
        <source>Task moved</source>
        <translation>任務已移動</translation>
    </message>
    <message>
        <source>Refresh to load your tasks</source>
        <translation>重新整理以載入你的任務</translation>
    </message>
    <message numerus="yes">
        <source>%lld tasks · %lld completed</source>
        <translation>
            <numerusform>%lld 個任務 · %lld 個已完成</numerusform>
        </translation>
    </message>
    <message>
        <source>Uploading…</source>
        <translation>正在上傳…</translation>
    </message>
    <message>
        <source>%lld change waiting</source>
        <translation>%lld 項變更待上傳</translation>
    </message>
    <message>
        <source>%lld changes waiting</source>
        <translation>%lld 項變更待上傳</translation>
    </message>
    <message>
        <source>Local changes uploaded</source>
        <translation>本機變更已上傳</translation>
    </message>
    <message>
        <source>Last refreshed %@</source>
        <translation>上次重新整理：%@</translation>
    </message>
    <message>
        <source>Not refreshed yet</source>
        <translation>尚未重新整理</translation>
    </message>
    <message>
        <source>Cloud updates available</source>
        <translation>雲端有更新</translation>
    </message>
    <message>
        <source>Refresh to view</source>
        <translation>重新整理以查看</translation>
    </message>
    <message>
        <source>%@. Your changes are kept here.</source>
        <translation>%@。你的變更保留在這裡。</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>管理</translation>
    </message>
    <message>
        <source>No links found. Paste web addresses or magnet links, one per line.</source>
        <translation>找不到連結。請貼上網址或磁力連結，每行一個。</translation>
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
        <translation>%lld 小時</translation>
    </message>
    <message>
        <source>%lld min</source>
        <translation>%lld 分鐘</translation>
    </message>
    <message>
        <source>%lld sec</source>
        <translation>%lld 秒</translation>
    </message>
    <message>
        <source>Choose the files to download from this page.</source>
        <translation>請選擇要從此網頁下載的檔案。</translation>
    </message>
    <message>
        <source>Choose a format to download.</source>
        <translation>請選擇要下載的格式。</translation>
    </message>
    <message>
        <source>%@ left</source>
        <translation>剩餘 %@</translation>
    </message>
    <message>
        <source>%d connections</source>
        <translation>%d 個連線</translation>
    </message>
    <message>
        <source>Peers: %d</source>
        <translation>對等端：%d</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>正在開始…</translation>
    </message>
    <message>
        <source>Seeding</source>
        <translation>做種中</translation>
    </message>
    <message>
        <source>Uploading %@/s</source>
        <translation>上傳 %@/秒</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打開</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>下載進度</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>進行中</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Download files, videos, web page links and torrents.</source>
        <translation>下載檔案、影片、網頁連結和種子。</translation>
    </message>
    <message>
        <source>Paste links, one per line: files, video pages, web pages or magnet links</source>
        <translation>貼上連結，每行一個：檔案、影片頁面、網頁或磁力連結</translation>
    </message>
    <message>
        <source>Links to download</source>
        <translation>要下載的連結</translation>
    </message>
    <message>
        <source>Add Links</source>
        <translation>加入連結</translation>
    </message>
    <message>
        <source>Resume All</source>
        <translation>全部繼續</translation>
    </message>
    <message>
        <source>Clear Completed</source>
        <translation>清除已完成</translation>
    </message>
    <message>
        <source>Downloads paused when Brimvale quit: %d</source>
        <translation>Brimvale 結束時暫停的下載：%d</translation>
    </message>
    <message>
        <source>Paste links above, or drop web links and .torrent files here.</source>
        <translation>在上方貼上連結，或將網頁連結和 .torrent 檔案拖放到這裡。</translation>
    </message>
    <message>
        <source>Nothing here</source>
        <translation>這裡沒有項目</translation>
    </message>
    <message>
        <source>The server responded with an error.</source>
        <translation>伺服器回應了錯誤。</translation>
    </message>
    <message>
        <source>The connection failed.</source>
        <translation>連線失敗。</translation>
    </message>
    <message>
        <source>A helper tool is not installed.</source>
        <translation>未安裝所需的輔助工具。</translation>
    </message>
    <message>
        <source>The download helper reported an error.</source>
        <translation>下載輔助工具回報了錯誤。</translation>
    </message>
    <message>
        <source>The server sent an unexpected response.</source>
        <translation>伺服器傳送了非預期的回應。</translation>
    </message>
    <message>
        <source>The download ended before the file was complete.</source>
        <translation>下載在檔案完整之前結束了。</translation>
    </message>
    <message>
        <source>There is not enough free space in the destination folder.</source>
        <translation>目標檔案夾的可用空間不足。</translation>
    </message>
    <message>
        <source>This link is not supported.</source>
        <translation>不支援此連結。</translation>
    </message>
    <message>
        <source>The web page is too large to scan.</source>
        <translation>網頁太大，無法掃描。</translation>
    </message>
    <message>
        <source>No peers were found for this torrent. Try again later.</source>
        <translation>找不到此種子的對等端。請稍後再試。</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>排隊中</translation>
    </message>
    <message>
        <source>Checking link…</source>
        <translation>正在檢查連結…</translation>
    </message>
    <message>
        <source>Waiting for your choice</source>
        <translation>等待你的選擇</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>下載中</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暫停</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>複製指令</translation>
    </message>
    <message>
        <source>yt-dlp is needed to download from video sites.</source>
        <translation>需要 yt-dlp 才能從影片網站下載。</translation>
    </message>
    <message>
        <source>ffmpeg is needed to merge the best video and audio and to convert audio.</source>
        <translation>需要 ffmpeg 才能合併最佳影片和音訊並轉換音訊。</translation>
    </message>
    <message>
        <source>aria2 is needed to download torrents and magnet links.</source>
        <translation>需要 aria2 才能下載種子和磁力連結。</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>重新檢查</translation>
    </message>
    <message>
        <source>Audio &amp; microphone</source>
        <translation>音訊與麥克風</translation>
    </message>
    <message>
        <source>System audio</source>
        <translation>系統音訊</translation>
    </message>
    <message>
        <source>What this computer plays is heard on the controller while it streams.</source>
        <translation>串流期間，這台電腦播放的聲音會在控制裝置上聽到。</translation>
    </message>
    <message>
        <source>Remote microphone</source>
        <translation>遠端麥克風</translation>
    </message>
    <message>
        <source>Your controller’s microphone becomes an input of this computer while you speak. Nothing needs to be installed.</source>
        <translation>你說話時，控制裝置的麥克風會成為這台電腦的輸入裝置。無需安裝任何內容。</translation>
    </message>
    <message>
        <source>Up one level</source>
        <translation>上一層</translation>
    </message>
    <message>
        <source>Shared folders</source>
        <translation>共享檔案夾</translation>
    </message>
    <message>
        <source>File actions</source>
        <translation>檔案操作</translation>
    </message>
    <message>
        <source>Deselect all</source>
        <translation>取消全選</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Import from Files or Photos</source>
        <translation>匯入檔案</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>修改時間</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>載入更多</translation>
    </message>
    <message>
        <source>File actions, %lld selected</source>
        <translation>檔案操作，已選擇 %lld 項</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>正在載入…</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>此檔案夾是空的</translation>
    </message>
    <message>
        <source>Transfer files here from the other device.</source>
        <translation>從另一部裝置將檔案傳輸到這裡。</translation>
    </message>
    <message>
        <source>Open a folder to choose a destination</source>
        <translation>打開一個檔案夾以選擇目的地</translation>
    </message>
    <message>
        <source>Destination: %@</source>
        <translation>目的地：%@</translation>
    </message>
    <message>
        <source>Select files or folders</source>
        <translation>選擇檔案或檔案夾</translation>
    </message>
    <message>
        <source>%lld selected · %@</source>
        <translation>已選擇 %lld 項 · %@</translation>
    </message>
    <message>
        <source>%lld selected</source>
        <translation>已選擇 %lld 項</translation>
    </message>
    <message>
        <source>Release to copy to
%@</source>
        <translation>放開即可拷貝到
%@</translation>
    </message>
    <message>
        <source>%@
%@

The selected files and folders, including folder contents, will be permanently deleted.</source>
        <translation>%@
%@

所選檔案和檔案夾（包括檔案夾中的內容）將被永久刪除。</translation>
    </message>
    <message>
        <source>Remote destination</source>
        <translation>遠端目的地</translation>
    </message>
    <message>
        <source>Local destination</source>
        <translation>本機目的地</translation>
    </message>
    <message>
        <source>Use this folder</source>
        <translation>使用此檔案夾</translation>
    </message>
    <message>
        <source>Collapse transfer queue</source>
        <translation>收合傳輸佇列</translation>
    </message>
    <message>
        <source>Expand transfer queue</source>
        <translation>展開傳輸佇列</translation>
    </message>
    <message>
        <source>Transfer history</source>
        <translation>傳輸記錄</translation>
    </message>
    <message>
        <source>Transferring %lld</source>
        <translation>正在傳輸 %lld 項</translation>
    </message>
    <message>
        <source>Paused %lld</source>
        <translation>已暫停 %lld 項</translation>
    </message>
    <message>
        <source>Paused · %@</source>
        <translation>已暫停 · %@</translation>
    </message>
    <message>
        <source>No transfers yet · Transfers continue when this window is closed</source>
        <translation>尚無傳輸 · 關閉此視窗後傳輸仍會繼續</translation>
    </message>
    <message>
        <source>Default destination</source>
        <translation>預設目的地</translation>
    </message>
    <message>
        <source>%@ transfer %@</source>
        <translation>%@傳輸 %@</translation>
    </message>
    <message>
        <source>Cancel transfer %@</source>
        <translation>取消傳輸 %@</translation>
    </message>
    <message>
        <source>Delete selected files or folders</source>
        <translation>刪除所選檔案或檔案夾</translation>
    </message>
    <message>
        <source>Close file transfer</source>
        <translation>關閉檔案傳輸</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Browse device</source>
        <translation>瀏覽裝置</translation>
    </message>
    <message>
        <source>Select and transfer, or drag to the other side · Files are copied; originals are kept</source>
        <translation>選擇後傳輸，或拖到另一側 · 檔案會被拷貝，原件保留</translation>
    </message>
    <message>
        <source>Deleting…</source>
        <translation>正在刪除…</translation>
    </message>
    <message>
        <source>Transfers %lld</source>
        <translation>傳輸 %lld</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to choose destinations and browse files in both directions.</source>
        <translation>請在另一部裝置上更新 Brimvale，以選擇目的地並雙向瀏覽檔案。</translation>
    </message>
    <message>
        <source>Local files and transfer history are available offline.</source>
        <translation>離線時也可使用本機檔案和傳輸記錄。</translation>
    </message>
    <message>
        <source>Send to remote →</source>
        <translation>傳送到遠端 →</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>遠端</translation>
    </message>
    <message>
        <source>← Receive here</source>
        <translation>← 接收到這裡</translation>
    </message>
    <message>
        <source>This device · %@</source>
        <translation>此裝置 · %@</translation>
    </message>
    <message>
        <source>Remote · %@</source>
        <translation>遠端 · %@</translation>
    </message>
    <message>
        <source>Transfers</source>
        <translation>傳輸</translation>
    </message>
    <message>
        <source>Import into the current local folder</source>
        <translation>匯入到目前的本機檔案夾</translation>
    </message>
    <message>
        <source>Import from Files</source>
        <translation>匯入檔案…</translation>
    </message>
    <message>
        <source>Import folder</source>
        <translation>匯入檔案夾…</translation>
    </message>
    <message>
        <source>Connect a remote computer</source>
        <translation>連線遠端電腦</translation>
    </message>
    <message>
        <source>Connect to browse remote files and transfer files.</source>
        <translation>連線後即可瀏覽遠端檔案並傳輸檔案。</translation>
    </message>
    <message>
        <source>Connect remote computer</source>
        <translation>連線遠端電腦</translation>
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
        <translation>傳送</translation>
    </message>
    <message>
        <source>%@ (%lld)</source>
        <translation>%@（%lld）</translation>
    </message>
    <message>
        <source>Save to this device</source>
        <translation>儲存到此裝置</translation>
    </message>
    <message>
        <source>Send to · %@</source>
        <translation>傳送到 · %@</translation>
    </message>
    <message>
        <source>Choose destination folder</source>
        <translation>選擇目的地檔案夾</translation>
    </message>
    <message>
        <source>Save to this device, %@</source>
        <translation>儲存到此裝置，%@</translation>
    </message>
    <message>
        <source>Send to %@, %@</source>
        <translation>傳送到 %@，%@</translation>
    </message>
    <message>
        <source>%@ · %lld selected</source>
        <translation>%@ · 已選擇 %lld 項</translation>
    </message>
    <message>
        <source>Share my folders with the connected device</source>
        <translation>與已連線的裝置共享我的檔案夾</translation>
    </message>
    <message>
        <source>It can then browse, fetch and write into Desktop, Documents, Downloads and Pictures, not only the Brimvale folder.</source>
        <translation>開啟後，它可以瀏覽、取得並寫入桌面、文件、下載項目和圖片檔案夾，而不僅是 Brimvale 檔案夾。</translation>
    </message>
    <message>
        <source>Allow the connected device to delete files</source>
        <translation>允許已連線的裝置刪除檔案</translation>
    </message>
    <message>
        <source>Deleting files is turned off on %@. Turn on “Allow the connected device to delete files” there, then connect again.</source>
        <translation>%@ 已關閉刪除檔案。請在該裝置上開啟「允許已連線的裝置刪除檔案」，然後重新連線。</translation>
    </message>
    <message>
        <source>It can then permanently delete files and folders in the folders it can reach here.</source>
        <translation>開啟後，它可以永久刪除它在這裡可存取的檔案夾中的檔案和檔案夾。</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>電腦</translation>
    </message>
    <message>
        <source>You are signed out, so this queue is not kept after you quit.</source>
        <translation>你尚未登入，因此結束後不會保留此佇列。</translation>
    </message>
    <message>
        <source>Merging video and audio…</source>
        <translation>正在合併影片和音訊…</translation>
    </message>
    <message>
        <source>Converting audio…</source>
        <translation>正在轉換音訊…</translation>
    </message>
    <message>
        <source>Finishing…</source>
        <translation>正在完成…</translation>
    </message>
    <message>
        <source>Converting video…</source>
        <translation>正在轉換影片…</translation>
    </message>
    <message>
        <source>Fixing up the file…</source>
        <translation>正在修復檔案…</translation>
    </message>
    <message>
        <source>Choose Files…</source>
        <translation>選擇檔案…</translation>
    </message>
    <message>
        <source>Choose Format…</source>
        <translation>選擇格式…</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>拷貝連結</translation>
    </message>
    <message>
        <source>Download As</source>
        <translation>下載為</translation>
    </message>
    <message>
        <source>Download as File</source>
        <translation>作為檔案下載</translation>
    </message>
    <message>
        <source>Download with Video Extractor</source>
        <translation>使用影片擷取器下載</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>從列表中移除</translation>
    </message>
    <message>
        <source>Stop seeding when a torrent completes</source>
        <translation>種子完成後停止做種</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>下載設定</translation>
    </message>
    <message>
        <source>Simultaneous downloads</source>
        <translation>同時下載數</translation>
    </message>
    <message>
        <source>Connections per download</source>
        <translation>每個下載的連線數</translation>
    </message>
    <message>
        <source>Large files from servers that allow it are downloaded in this many parts at once.</source>
        <translation>來自支援分段的伺服器的大型檔案會同時分成這麼多段下載。</translation>
    </message>
    <message>
        <source>Helper tools</source>
        <translation>輔助工具</translation>
    </message>
    <message>
        <source>Best quality</source>
        <translation>最佳畫質</translation>
    </message>
    <message>
        <source>Best up to 1080p</source>
        <translation>最高 1080p</translation>
    </message>
    <message>
        <source>MP4 (most compatible)</source>
        <translation>MP4（相容性最佳）</translation>
    </message>
    <message>
        <source>Audio only (M4A)</source>
        <translation>僅音訊（M4A）</translation>
    </message>
    <message>
        <source>Audio only (MP3)</source>
        <translation>僅音訊（MP3）</translation>
    </message>
    <message>
        <source>Up to %dp</source>
        <translation>最高 %dp</translation>
    </message>
    <message>
        <source>Playlist · %d videos</source>
        <translation>播放清單 · %d 部影片</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>This link belongs to a playlist.</source>
        <translation>此連結屬於一個播放清單。</translation>
    </message>
    <message>
        <source>This video only</source>
        <translation>僅此影片</translation>
    </message>
    <message>
        <source>Entire playlist</source>
        <translation>整個播放清單</translation>
    </message>
    <message>
        <source>Also use for the other waiting videos (%d)</source>
        <translation>也用於其他等待中的影片（%d）</translation>
    </message>
    <message>
        <source>Video %d of %d</source>
        <translation>第 %d 部影片，共 %d 部</translation>
    </message>
    <message>
        <source>Download Video</source>
        <translation>下載影片</translation>
    </message>
    <message>
        <source>Computer already connected</source>
        <translation>電腦已被連線</translation>
    </message>
    <message>
        <source>Another device is connected to this computer. Disconnect it and connect from this device?</source>
        <translation>另一部裝置已連線到這部電腦。要中斷它並從這部裝置連線嗎？</translation>
    </message>
    <message>
        <source>Disconnect previous device and connect</source>
        <translation>中斷先前的裝置並連線</translation>
    </message>
    <message>
        <source>Connect to a computer</source>
        <translation>連線到電腦</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP 位址</translation>
    </message>
    <message>
        <source>Enter the computer IP address.</source>
        <translation>請輸入電腦的 IP 位址。</translation>
    </message>
    <message>
        <source>Enter the 6-digit authorization code shown on the computer.</source>
        <translation>請輸入電腦上顯示的 6 位數授權碼。</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Open in New Window</source>
        <translation>在新視窗中打開</translation>
    </message>
    <message>
        <source>Microphone on</source>
        <translation>麥克風已開啟</translation>
    </message>
    <message>
        <source>Microphone off</source>
        <translation>麥克風已關閉</translation>
    </message>
    <message>
        <source>The remote computer hears this microphone.</source>
        <translation>遠端電腦正在接收這個麥克風的聲音。</translation>
    </message>
    <message>
        <source>%@ Mbps · %@ fps</source>
        <translation>%@ Mbps · %@ 幀/秒</translation>
    </message>
    <message>
        <source>%@ ms</source>
        <translation>%@ 毫秒</translation>
    </message>
    <message>
        <source>High latency</source>
        <translation>延遲較高</translation>
    </message>
    <message>
        <source>Show the desktop to handle dialogs</source>
        <translation>顯示桌面以處理對話框</translation>
    </message>
    <message>
        <source>Restore windows and stop control</source>
        <translation>還原視窗並停止控制</translation>
    </message>
    <message>
        <source>Play computer audio</source>
        <translation>播放電腦音訊</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麥克風</translation>
    </message>
    <message>
        <source>Allow microphone access</source>
        <translation>允許取用麥克風</translation>
    </message>
    <message>
        <source>The microphone is on.</source>
        <translation>麥克風已開啟。</translation>
    </message>
    <message>
        <source>Remove </source>
        <translation>移除 </translation>
    </message>
    <message>
        <source>Restore and remove the windows without quitting the app</source>
        <translation>還原並移除視窗，不結束 App</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Send local text</source>
        <translation>傳送本機文字</translation>
    </message>
    <message>
        <source>Get remote text</source>
        <translation>取得遠端文字</translation>
    </message>
    <message>
        <source>Send copied text automatically</source>
        <translation>自動傳送複製的文字</translation>
    </message>
    <message>
        <source>Shares text only, without images or files.</source>
        <translation>僅共享文字，不含圖片或檔案。</translation>
    </message>
    <message>
        <source>Text sent to the other device’s clipboard.</source>
        <translation>文字已傳送到另一部裝置的剪貼簿。</translation>
    </message>
    <message>
        <source>No text on this device’s clipboard.</source>
        <translation>本機剪貼簿上沒有文字。</translation>
    </message>
    <message>
        <source>Getting remote clipboard…</source>
        <translation>正在取得遠端剪貼簿…</translation>
    </message>
    <message>
        <source>Tap Send local text on the other device.</source>
        <translation>請在另一部裝置上點按「傳送本機文字」。</translation>
    </message>
    <message>
        <source>No text on the other device’s clipboard.</source>
        <translation>另一部裝置的剪貼簿上沒有文字。</translation>
    </message>
    <message>
        <source>The remote clipboard exceeds 1 MB. Copy smaller sections.</source>
        <translation>遠端剪貼簿超過 1 MB。請複製較小的部分。</translation>
    </message>
    <message>
        <source>Copied to this device’s clipboard.</source>
        <translation>已複製到本機剪貼簿。</translation>
    </message>
    <message>
        <source>Text from %@ – Copy?</source>
        <translation>來自 %@ 的文字 – 要複製嗎？</translation>
    </message>
    <message>
        <source>Files from %@ – Copy?</source>
        <translation>來自 %@ 的檔案 – 要複製嗎？</translation>
    </message>
    <message>
        <source>Clipboard text cannot exceed 1 MB.</source>
        <translation>剪貼簿文字不能超過 1 MB。</translation>
    </message>
    <message>
        <source>Clipboard transfer is incomplete. Try again.</source>
        <translation>剪貼簿傳輸不完整。請再試一次。</translation>
    </message>
    <message>
        <source>Clipboard text verification failed. Try again.</source>
        <translation>剪貼簿文字驗證失敗。請再試一次。</translation>
    </message>
    <message>
        <source>Invalid clipboard transaction.</source>
        <translation>無效的剪貼簿傳輸。</translation>
    </message>
    <message>
        <source>New approval requests appear as notifications on this device.</source>
        <translation>新的核准請求會以通知的形式顯示在本機上。</translation>
    </message>
    <message>
        <source>Could not deliver a notification. Check notification settings.</source>
        <translation>無法傳送通知。請檢查通知設定。</translation>
    </message>
    <message>
        <source>Notification permission is requested when connecting to a remote app.</source>
        <translation>連線遠端應用程式時會請求通知權限。</translation>
    </message>
    <message>
        <source>Connect by IP address</source>
        <translation>透過 IP 位址連線</translation>
    </message>
    <message>
        <source>Your account</source>
        <translation>你的帳號</translation>
    </message>
    <message>
        <source>Over the internet</source>
        <translation>透過網際網路</translation>
    </message>
    <message>
        <source>Saved computers</source>
        <translation>已儲存的電腦</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>忘記</translation>
    </message>
    <message>
        <source>Nearby</source>
        <translation>附近</translation>
    </message>
    <message>
        <source>No computers found nearby.</source>
        <translation>附近找不到電腦。</translation>
    </message>
    <message>
        <source>The answer is too long. Git accepts at most 8,192 bytes.</source>
        <translation>回答過長。Git 最多接受 8,192 個位元組。</translation>
    </message>
    <message>
        <source>The answer cannot contain line breaks or NUL characters.</source>
        <translation>回答不能包含換行符號或 NUL 字元。</translation>
    </message>
    <message>
        <source>Git authentication</source>
        <translation>Git 身分驗證</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Password, access token, or SSH key passphrase</source>
        <translation>密碼、存取權杖或 SSH 金鑰密語</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Search branches…</source>
        <translation>搜尋分支…</translation>
    </message>
    <message>
        <source>Local branches · %@</source>
        <translation>本機分支 · %@</translation>
    </message>
    <message>
        <source>These branches are on %@</source>
        <translation>這些分支位於 %@</translation>
    </message>
    <message>
        <source>No matching local branches.</source>
        <translation>沒有相符的本機分支。</translation>
    </message>
    <message>
        <source>Detached worktrees</source>
        <translation>分離的工作樹</translation>
    </message>
    <message>
        <source>origin · Git remote</source>
        <translation>origin · Git 遠端儲存庫</translation>
    </message>
    <message>
        <source>Branches on origin, separate from the computer selection</source>
        <translation>origin 上的分支，與所選電腦無關</translation>
    </message>
    <message>
        <source>No matching origin branches. Fetch origin to update the list.</source>
        <translation>沒有相符的 origin 分支。擷取 origin 以更新列表。</translation>
    </message>
    <message>
        <source>Checking out from origin creates a local tracking branch. Before deleting, unmerged commits and uncommitted files are listed.</source>
        <translation>從 origin 檢出會建立一個本機追蹤分支。刪除前會列出未合併的提交和未提交的檔案。</translation>
    </message>
    <message>
        <source>Checking out from origin creates a local tracking branch. Only merged local branches can be deleted.</source>
        <translation>從 origin 檢出會建立一個本機追蹤分支。只能刪除已合併的本機分支。</translation>
    </message>
    <message>
        <source>Tracks %@</source>
        <translation>追蹤 %@</translation>
    </message>
    <message>
        <source>No worktree folder · Commits are stored in the shared Git data</source>
        <translation>沒有工作樹資料夾 · 提交儲存在共用的 Git 資料中</translation>
    </message>
    <message>
        <source>Check out</source>
        <translation>檢出</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切換</translation>
    </message>
    <message>
        <source>Current worktree</source>
        <translation>目前工作樹</translation>
    </message>
    <message>
        <source>The worktree is locked.</source>
        <translation>此工作樹已鎖定。</translation>
    </message>
    <message>
        <source>Delete worktree</source>
        <translation>刪除工作樹</translation>
    </message>
    <message>
        <source>Main worktree</source>
        <translation>主工作樹</translation>
    </message>
    <message>
        <source>Worktree</source>
        <translation>工作樹</translation>
    </message>
    <message>
        <source>Detached HEAD</source>
        <translation>分離的 HEAD</translation>
    </message>
    <message>
        <source>This branch is already checked out in another worktree</source>
        <translation>此分支已在另一個工作樹中檢出</translation>
    </message>
    <message>
        <source>Switch branch</source>
        <translation>切換分支</translation>
    </message>
    <message>
        <source>The main worktree cannot be deleted</source>
        <translation>無法刪除主工作樹</translation>
    </message>
    <message>
        <source>Delete worktree and local branch</source>
        <translation>刪除工作樹和本機分支</translation>
    </message>
    <message>
        <source>Delete local branch</source>
        <translation>刪除本機分支</translation>
    </message>
    <message>
        <source>Create and switch branch</source>
        <translation>建立並切換分支</translation>
    </message>
    <message>
        <source>Create and switch</source>
        <translation>建立並切換</translation>
    </message>
    <message>
        <source>Repository URL</source>
        <translation>儲存庫 URL</translation>
    </message>
    <message>
        <source>HTTPS or SSH, including %@</source>
        <translation>HTTPS 或 SSH，包括 %@</translation>
    </message>
    <message>
        <source>Parent folder</source>
        <translation>上層資料夾</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>選擇…</translation>
    </message>
    <message>
        <source>Cloning repository…</source>
        <translation>正在複製儲存庫…</translation>
    </message>
    <message>
        <source>Clone</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Enter a Git URL that includes a repository name.</source>
        <translation>請輸入包含儲存庫名稱的 Git URL。</translation>
    </message>
    <message>
        <source>Select where to clone the repository</source>
        <translation>選擇複製儲存庫的位置</translation>
    </message>
    <message>
        <source>Choose parent folder</source>
        <translation>選擇上層資料夾</translation>
    </message>
    <message>
        <source>The repository will be cloned into a new folder inside this directory.</source>
        <translation>儲存庫將被複製到此目錄中的一個新資料夾。</translation>
    </message>
    <message>
        <source>…and %lld more</source>
        <translation>…另外還有 %lld 項</translation>
    </message>
    <message>
        <source>%lld commit is not on any other branch, origin branch or tag.</source>
        <translation>%lld 個提交不在任何其他分支、origin 分支或標籤上。</translation>
    </message>
    <message>
        <source>%lld commits are not on any other branch, origin branch or tag.</source>
        <translation>%lld 個提交不在任何其他分支、origin 分支或標籤上。</translation>
    </message>
    <message>
        <source>Delete selected items?</source>
        <translation>要刪除所選項目嗎？</translation>
    </message>
    <message>
        <source>Delete worktree?</source>
        <translation>要刪除工作樹嗎？</translation>
    </message>
    <message>
        <source>The branch is kept.</source>
        <translation>分支會保留。</translation>
    </message>
    <message>
        <source>The folder no longer exists. Git&apos;s record of this worktree is removed, and the work listed below is lost.</source>
        <translation>此資料夾已不存在。Git 中此工作樹的記錄會被移除，下方列出的工作將遺失。</translation>
    </message>
    <message>
        <source>The folder no longer exists. Only Git&apos;s record of this worktree is removed.</source>
        <translation>此資料夾已不存在。只會移除 Git 中此工作樹的記錄。</translation>
    </message>
    <message>
        <source>No main branch was found to compare with.</source>
        <translation>找不到可比較的主分支。</translation>
    </message>
    <message>
        <source>Merged into %@.</source>
        <translation>已合併到 %@。</translation>
    </message>
    <message>
        <source>%lld commit is not in %@</source>
        <translation>%lld 個提交不在 %@ 中</translation>
    </message>
    <message>
        <source>%lld commits are not in %@</source>
        <translation>%lld 個提交不在 %@ 中</translation>
    </message>
    <message>
        <source>Their changes already appear in %@ (rebased or squash-merged).</source>
        <translation>這些變更已出現在 %@ 中（已重定基底或壓縮合併）。</translation>
    </message>
    <message>
        <source>%lld uncommitted or untracked item will be deleted.</source>
        <translation>%lld 個未提交或未追蹤的項目將被刪除。</translation>
    </message>
    <message>
        <source>%lld uncommitted or untracked items will be deleted.</source>
        <translation>%lld 個未提交或未追蹤的項目將被刪除。</translation>
    </message>
    <message>
        <source>Could not check for uncommitted files. Any that exist will be deleted.</source>
        <translation>無法檢查未提交的檔案。任何現有的此類檔案都將被刪除。</translation>
    </message>
    <message>
        <source>Contains %lld submodule. Its local data, including unpushed commits, is deleted too.</source>
        <translation>包含 %lld 個子模組。其本機資料（包括未推送的提交）也會被刪除。</translation>
    </message>
    <message>
        <source>Contains %lld submodules. Their local data, including unpushed commits, is deleted too.</source>
        <translation>包含 %lld 個子模組。它們的本機資料（包括未推送的提交）也會被刪除。</translation>
    </message>
    <message>
        <source>%@ is a separate Git repository. Its history is deleted too.</source>
        <translation>%@ 是一個獨立的 Git 儲存庫。它的歷史記錄也會被刪除。</translation>
    </message>
    <message>
        <source>Checking what will be deleted…</source>
        <translation>正在檢查將被刪除的內容…</translation>
    </message>
    <message>
        <source>Branches on origin are kept.</source>
        <translation>origin 上的分支會保留。</translation>
    </message>
    <message>
        <source>Delete anyway</source>
        <translation>仍要刪除</translation>
    </message>
    <message>
        <source>Standing permission</source>
        <translation>長期許可</translation>
    </message>
    <message>
        <source>Grant a standing permission on %1?</source>
        <translation>要在 %1 上授予長期許可嗎？</translation>
    </message>
    <message>
        <source>Approval notifications</source>
        <translation>核准通知</translation>
    </message>
    <message>
        <source>Notifications come from this device and remain available in other apps while remote control is connected.</source>
        <translation>通知來自這台裝置，遠端控制連線期間在其他 App 中也可使用。</translation>
    </message>
    <message>
        <source>Approval notifications are off.</source>
        <translation>核准通知已關閉。</translation>
    </message>
    <message>
        <source>%@ bytes</source>
        <translation>%@ 位元組</translation>
    </message>
    <message>
        <source>Scan for cleanup items by category.</source>
        <translation>依類別掃描可清理的項目。</translation>
    </message>
    <message>
        <source>Explore disk usage by folder.</source>
        <translation>依檔案夾檢視磁碟使用量。</translation>
    </message>
    <message>
        <source>Full Disk Access Required</source>
        <translation>需要完整磁碟取用權限</translation>
    </message>
    <message>
        <source>Used / Total capacity</source>
        <translation>已使用 / 總容量</translation>
    </message>
    <message>
        <source>Reading disk capacity…</source>
        <translation>正在讀取磁碟容量…</translation>
    </message>
    <message>
        <source>No readable volumes</source>
        <translation>沒有可讀取的卷宗</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Preparing cleanup…</source>
        <translation>正在準備清理…</translation>
    </message>
    <message>
        <source>Clean Selected…</source>
        <translation>清理所選項目…</translation>
    </message>
    <message>
        <source>Stopping Scan…</source>
        <translation>正在停止掃描…</translation>
    </message>
    <message>
        <source>Stop Scan</source>
        <translation>停止掃描</translation>
    </message>
    <message>
        <source>Cleaning selected items…</source>
        <translation>正在清理所選項目…</translation>
    </message>
    <message>
        <source>Cleanup progress</source>
        <translation>清理進度</translation>
    </message>
    <message>
        <source>Processed · %lld of %lld</source>
        <translation>已處理 · %lld / %lld</translation>
    </message>
    <message>
        <source>Scan progress</source>
        <translation>掃描進度</translation>
    </message>
    <message>
        <source>Show results for this volume</source>
        <translation>顯示此卷宗的結果</translation>
    </message>
    <message>
        <source>Cleanable space</source>
        <translation>可清理空間</translation>
    </message>
    <message>
        <source>Selected for cleanup</source>
        <translation>已選擇清理</translation>
    </message>
    <message>
        <source>Only locations covered by scan rules are measured on each volume.</source>
        <translation>每個卷宗只測量掃描規則涵蓋的位置。</translation>
    </message>
    <message>
        <source>Some locations could not be read. Their contents are excluded from the totals.</source>
        <translation>部分位置無法讀取，其內容未計入總計。</translation>
    </message>
    <message>
        <source>Selected on this volume · %lld</source>
        <translation>此卷宗上已選 · %lld</translation>
    </message>
    <message>
        <source>Estimated size · %@</source>
        <translation>估計大小 · %@</translation>
    </message>
    <message>
        <source>Logs &amp; Reports</source>
        <translation>記錄與報告</translation>
    </message>
    <message>
        <source>Application Caches</source>
        <translation>App 快取</translation>
    </message>
    <message>
        <source>Browser Caches</source>
        <translation>瀏覽器快取</translation>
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
        <translation>開發者工具</translation>
    </message>
    <message>
        <source>AI Tools</source>
        <translation>AI 工具</translation>
    </message>
    <message>
        <source>Personal Files</source>
        <translation>個人檔案</translation>
    </message>
    <message>
        <source>Toggle all selectable items in this row</source>
        <translation>切換此列中所有可選項目</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>權限遭拒</translation>
    </message>
    <message>
        <source>Blocked by macOS</source>
        <translation>遭系統阻擋</translation>
    </message>
    <message>
        <source>Link not followed</source>
        <translation>未追蹤連結</translation>
    </message>
    <message>
        <source>Could not read</source>
        <translation>無法讀取</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>受保護</translation>
    </message>
    <message>
        <source>Some locations could not be read</source>
        <translation>部分位置無法讀取</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>建議</translation>
    </message>
    <message>
        <source>Review first</source>
        <translation>請先檢查</translation>
    </message>
    <message>
        <source>No files found</source>
        <translation>找不到檔案</translation>
    </message>
    <message>
        <source>Items containing protected files are excluded from selection.</source>
        <translation>包含受保護檔案的項目無法選擇。</translation>
    </message>
    <message>
        <source>The custom Xcode location could not be verified and was skipped.</source>
        <translation>無法驗證自訂 Xcode 位置，已略過。</translation>
    </message>
    <message>
        <source>%@ selected</source>
        <translation>已選 %@</translation>
    </message>
    <message>
        <source>%@ protected</source>
        <translation>受保護 %@</translation>
    </message>
    <message>
        <source>Kept out of cleanup selections</source>
        <translation>不在清理選擇範圍內</translation>
    </message>
    <message>
        <source>Backups &amp; Xcode Archives</source>
        <translation>備份與 Xcode 封存</translation>
    </message>
    <message>
        <source>iPhone and iPad backups, Time Machine snapshots, and archived builds with debug symbols.</source>
        <translation>iPhone 和 iPad 備份、時光機快照，以及含除錯符號的封存建置。</translation>
    </message>
    <message>
        <source>Simulator, Container &amp; Virtual Machine Data</source>
        <translation>模擬器、容器與虛擬機器資料</translation>
    </message>
    <message>
        <source>Simulator devices and runtimes, Docker volumes, and virtual disks.</source>
        <translation>模擬器裝置和執行環境、Docker 卷宗以及虛擬磁碟。</translation>
    </message>
    <message>
        <source>Documents &amp; App Data</source>
        <translation>文件與 App 資料</translation>
    </message>
    <message>
        <source>Document and photo folders, mail, cloud sync data, browser profiles, passwords and app settings. Review personal files in Downloads and the Trash.</source>
        <translation>文件和照片檔案夾、郵件、雲端同步資料、瀏覽器設定檔、密碼和 App 設定。請檢查「下載項目」和垃圾桶中的個人檔案。</translation>
    </message>
    <message>
        <source>System &amp; Signed App Files</source>
        <translation>系統與已簽署 App 檔案</translation>
    </message>
    <message>
        <source>System files, installed apps and their language resources, startup items and shared caches.</source>
        <translation>系統檔案、已安裝的 App 及其語言資源、啟動項目和共用快取。</translation>
    </message>
    <message>
        <source>The item overlaps protected or unselected data.</source>
        <translation>此項目與受保護或未選擇的資料重疊。</translation>
    </message>
    <message>
        <source>The item changed since the scan.</source>
        <translation>此項目在掃描後已變更。</translation>
    </message>
    <message>
        <source>File preserved at:</source>
        <translation>檔案保留於：</translation>
    </message>
    <message>
        <source>Cleanup finished</source>
        <translation>清理完成</translation>
    </message>
    <message>
        <source>Removed files · %lld · %@</source>
        <translation>已移除檔案 · %lld · %@</translation>
    </message>
    <message>
        <source>Show removed files</source>
        <translation>顯示已移除的檔案</translation>
    </message>
    <message>
        <source>Could not remove · %lld</source>
        <translation>無法移除 · %lld</translation>
    </message>
    <message>
        <source>Permanently delete selected files?</source>
        <translation>要永久刪除所選檔案嗎？</translation>
    </message>
    <message>
        <source>Files to delete · %lld · %@</source>
        <translation>要刪除的檔案 · %lld · %@</translation>
    </message>
    <message>
        <source>The list contains only eligible selected files.</source>
        <translation>列表只包含符合條件的所選檔案。</translation>
    </message>
    <message>
        <source>Files · %lld</source>
        <translation>檔案 · %lld</translation>
    </message>
    <message>
        <source>This cannot be undone.</source>
        <translation>此動作無法復原。</translation>
    </message>
    <message>
        <source>No selected files are eligible for cleanup.</source>
        <translation>所選檔案均不符合清理條件。</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>永久刪除</translation>
    </message>
    <message>
        <source>Capacity unavailable</source>
        <translation>無法取得容量</translation>
    </message>
    <message>
        <source>The used space is for this volume. APFS volumes can share the displayed total capacity.</source>
        <translation>已使用空間僅指此卷宗。多個卷宗可共用所顯示的總容量。</translation>
    </message>
    <message>
        <source>Startup Disk</source>
        <translation>系統磁碟</translation>
    </message>
    <message>
        <source>External Volume</source>
        <translation>外接卷宗</translation>
    </message>
    <message>
        <source>Other Volume</source>
        <translation>其他卷宗</translation>
    </message>
    <message>
        <source>Older App Logs &amp; Crash Reports</source>
        <translation>較舊的 App 記錄和當機報告</translation>
    </message>
    <message>
        <source>Logs and diagnostic reports last modified more than 7 days ago.</source>
        <translation>最後修改於 7 天前的記錄和診斷報告。</translation>
    </message>
    <message>
        <source>System Crash Reports</source>
        <translation>系統當機報告</translation>
    </message>
    <message>
        <source>System-wide diagnostic reports can be useful for troubleshooting.</source>
        <translation>全系統的診斷報告可能有助於疑難排解。</translation>
    </message>
    <message>
        <source>Known App Caches</source>
        <translation>已知 App 快取</translation>
    </message>
    <message>
        <source>Temporary files from supported apps, including Cursor and Slack.</source>
        <translation>支援的 App（包括 Cursor 和 Slack）的暫存檔案。</translation>
    </message>
    <message>
        <source>Other App Caches</source>
        <translation>其他 App 快取</translation>
    </message>
    <message>
        <source>Check each folder. Some apps store offline files or local state in their caches.</source>
        <translation>請逐一檢查檔案夾。部分 App 會在快取中儲存離線檔案或本機狀態。</translation>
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
        <translation>Google Chrome 服務工作執行緒</translation>
    </message>
    <message>
        <source>Microsoft Edge Service Worker</source>
        <translation>Microsoft Edge 服務工作執行緒</translation>
    </message>
    <message>
        <source>Brave Service Worker</source>
        <translation>Brave 服務工作執行緒</translation>
    </message>
    <message>
        <source>Web, code and graphics caches. Sites may load more slowly the next time.</source>
        <translation>網頁、程式碼和圖形快取。網站下次載入可能會變慢。</translation>
    </message>
    <message>
        <source>Contains offline website data and registrations used by push notifications and background sync.</source>
        <translation>包含離線網站資料，以及推播通知和背景同步所用的註冊資訊。</translation>
    </message>
    <message>
        <source>Xcode DerivedData</source>
        <translation>Xcode 衍生資料</translation>
    </message>
    <message>
        <source>Build and index data. Review these projects and finish any running builds first.</source>
        <translation>建置和索引資料。請先檢查這些專案並完成正在執行的建置。</translation>
    </message>
    <message>
        <source>Xcode App Caches</source>
        <translation>Xcode App 快取</translation>
    </message>
    <message>
        <source>Temporary files and downloaded documentation used by Xcode.</source>
        <translation>Xcode 使用的暫存檔案和已下載的文件。</translation>
    </message>
    <message>
        <source>Device Support</source>
        <translation>裝置支援</translation>
    </message>
    <message>
        <source>Debugging files Xcode copies from connected devices. Review before selecting.</source>
        <translation>Xcode 從已連接裝置拷貝的除錯檔案。選擇前請檢查。</translation>
    </message>
    <message>
        <source>Device Logs</source>
        <translation>裝置記錄</translation>
    </message>
    <message>
        <source>Diagnostic logs from connected devices.</source>
        <translation>來自已連接裝置的診斷記錄。</translation>
    </message>
    <message>
        <source>Xcode Archives</source>
        <translation>Xcode 封存</translation>
    </message>
    <message>
        <source>Archived builds and their debug symbols.</source>
        <translation>封存的建置及其除錯符號。</translation>
    </message>
    <message>
        <source>Simulator Caches</source>
        <translation>模擬器快取</translation>
    </message>
    <message>
        <source>Review generated caches after quitting Simulator. Installed devices and runtimes are kept.</source>
        <translation>結束模擬器後檢查產生的快取。已安裝的裝置和執行環境會保留。</translation>
    </message>
    <message>
        <source>Simulator Devices</source>
        <translation>模擬器裝置</translation>
    </message>
    <message>
        <source>Simulator devices, installed apps and their data.</source>
        <translation>模擬器裝置、已安裝的 App 及其資料。</translation>
    </message>
    <message>
        <source>Simulator Runtimes</source>
        <translation>模擬器執行環境</translation>
    </message>
    <message>
        <source>On-disk runtime files. Mounted copies are excluded.</source>
        <translation>磁碟上的執行環境檔案。已裝載的副本不包括在內。</translation>
    </message>
    <message>
        <source>VS Code Caches</source>
        <translation>VS Code 快取</translation>
    </message>
    <message>
        <source>Temporary files used by Visual Studio Code.</source>
        <translation>Visual Studio Code 使用的暫存檔案。</translation>
    </message>
    <message>
        <source>VS Code Logs &amp; Crash Reports</source>
        <translation>VS Code 記錄和當機報告</translation>
    </message>
    <message>
        <source>Review editor logs and crash reports before selecting.</source>
        <translation>選擇前請檢查編輯器記錄和當機報告。</translation>
    </message>
    <message>
        <source>VS Code History &amp; Backups</source>
        <translation>VS Code 歷史記錄和備份</translation>
    </message>
    <message>
        <source>Local file history and backups may contain unsaved work.</source>
        <translation>本機檔案歷史記錄和備份可能包含未儲存的工作。</translation>
    </message>
    <message>
        <source>Android Studio Caches</source>
        <translation>Android Studio 快取</translation>
    </message>
    <message>
        <source>Version-specific caches used by Android Studio.</source>
        <translation>Android Studio 使用的特定版本快取。</translation>
    </message>
    <message>
        <source>Android Studio Logs</source>
        <translation>Android Studio 記錄</translation>
    </message>
    <message>
        <source>Review Android Studio logs and diagnostic reports before selecting.</source>
        <translation>選擇前請檢查 Android Studio 記錄和診斷報告。</translation>
    </message>
    <message>
        <source>Android Virtual Devices</source>
        <translation>Android 虛擬裝置</translation>
    </message>
    <message>
        <source>Emulator disks, apps and device data.</source>
        <translation>模擬器磁碟、App 和裝置資料。</translation>
    </message>
    <message>
        <source>Tool &amp; Package Caches</source>
        <translation>工具和套件快取</translation>
    </message>
    <message>
        <source>Tools can recreate or download these caches again, which can slow the next build.</source>
        <translation>工具可以重新建立或下載這些快取，這可能會減慢下一次建置。</translation>
    </message>
    <message>
        <source>Clang Module Cache</source>
        <translation>Clang 模組快取</translation>
    </message>
    <message>
        <source>The command-line compiler can rebuild these cached modules.</source>
        <translation>命令列編譯器可以重新建置這些快取的模組。</translation>
    </message>
    <message>
        <source>npm npx Cache</source>
        <translation>npm npx 快取</translation>
    </message>
    <message>
        <source>Packages downloaded by npx can be downloaded again.</source>
        <translation>npx 下載的套件可以重新下載。</translation>
    </message>
    <message>
        <source>Shared Dependencies</source>
        <translation>共用相依項目</translation>
    </message>
    <message>
        <source>Check packages used by offline builds or linked environments before selecting.</source>
        <translation>選擇前請檢查離線建置或連結環境所用的套件。</translation>
    </message>
    <message>
        <source>Review individual downloads, including installers and archives.</source>
        <translation>請逐一檢查下載的檔案，包括安裝程式和壓縮檔。</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>垃圾桶</translation>
    </message>
    <message>
        <source>Check that you no longer need to restore these files.</source>
        <translation>請確認你不再需要還原這些檔案。</translation>
    </message>
    <message>
        <source>Recent App Logs &amp; Crash Reports</source>
        <translation>最近的 App 記錄和當機報告</translation>
    </message>
    <message>
        <source>Recent logs may be useful for troubleshooting.</source>
        <translation>最近的記錄可能有助於疑難排解。</translation>
    </message>
    <message>
        <source>System Logs</source>
        <translation>系統記錄</translation>
    </message>
    <message>
        <source>System logs include installation, networking and disk diagnostics.</source>
        <translation>系統記錄包括安裝、網路和磁碟診斷資訊。</translation>
    </message>
    <message>
        <source>System Caches</source>
        <translation>系統快取</translation>
    </message>
    <message>
        <source>Caches managed by macOS and shared system services.</source>
        <translation>由系統和共用系統服務管理的快取。</translation>
    </message>
    <message>
        <source>Unreadable Preference Formats</source>
        <translation>無法讀取的偏好設定格式</translation>
    </message>
    <message>
        <source>Preference files whose property list format could not be parsed.</source>
        <translation>屬性列表格式無法解析的偏好設定檔案。</translation>
    </message>
    <message>
        <source>Missing Startup Executables</source>
        <translation>遺失的啟動執行檔</translation>
    </message>
    <message>
        <source>Launch configuration files pointing to a missing executable.</source>
        <translation>指向遺失執行檔的啟動設定檔。</translation>
    </message>
    <message>
        <source>Xcode Device Installation Cache</source>
        <translation>Xcode 裝置安裝快取</translation>
    </message>
    <message>
        <source>CoreDevice caches update files used to install builds on devices.</source>
        <translation>CoreDevice 快取用於在裝置上安裝建置的更新檔案。</translation>
    </message>
    <message>
        <source>Sandboxed App Caches</source>
        <translation>沙盒 App 快取</translation>
    </message>
    <message>
        <source>Cache directories managed by sandboxed apps and macOS services.</source>
        <translation>由沙盒 App 和系統服務管理的快取目錄。</translation>
    </message>
    <message>
        <source>macOS App Caches</source>
        <translation>系統 App 快取</translation>
    </message>
    <message>
        <source>Per-user caches managed by Apple apps and services.</source>
        <translation>由系統內建 App 和服務管理的使用者快取。</translation>
    </message>
    <message>
        <source>Other Google App Caches</source>
        <translation>其他 Google App 快取</translation>
    </message>
    <message>
        <source>Review caches outside Chrome and Android Studio.</source>
        <translation>請檢查 Chrome 和 Android Studio 以外的快取。</translation>
    </message>
    <message>
        <source>Additional App Languages</source>
        <translation>額外的 App 語言</translation>
    </message>
    <message>
        <source>Language resources bundled with installed apps. Modifying them can break code signatures.</source>
        <translation>已安裝 App 內附的語言資源。修改它們可能會破壞程式碼簽署。</translation>
    </message>
    <message>
        <source>Universal App Binaries</source>
        <translation>通用 App 二進位檔</translation>
    </message>
    <message>
        <source>Estimated size of code for the other Mac processor architecture. The installed apps are protected.</source>
        <translation>另一種處理器架構程式碼的估計大小。已安裝的 App 受到保護。</translation>
    </message>
    <message>
        <source>AI Tool Caches &amp; Logs</source>
        <translation>AI 工具快取和記錄</translation>
    </message>
    <message>
        <source>Known cache and log locations for Claude, Codex and Antigravity.</source>
        <translation>Claude、Codex 和 Antigravity 的已知快取和記錄位置。</translation>
    </message>
    <message>
        <source>Gemini CLI Project Data</source>
        <translation>Gemini CLI 專案資料</translation>
    </message>
    <message>
        <source>Gemini CLI uses this folder for session history and recovery checkpoints.</source>
        <translation>Gemini CLI 使用此檔案夾儲存工作階段歷史和復原檢查點。</translation>
    </message>
    <message>
        <source>Claude Code Temporary Files</source>
        <translation>Claude Code 暫存檔案</translation>
    </message>
    <message>
        <source>Temporary Claude Code files for the current macOS user may include work in progress.</source>
        <translation>目前使用者的 Claude Code 暫存檔案可能包含進行中的工作。</translation>
    </message>
    <message>
        <source>Local AI Models</source>
        <translation>本機 AI 模型</translation>
    </message>
    <message>
        <source>Downloaded models used for local inference.</source>
        <translation>用於本機推論的已下載模型。</translation>
    </message>
    <message>
        <source>iPhone &amp; iPad Backups</source>
        <translation>iPhone 和 iPad 備份</translation>
    </message>
    <message>
        <source>Device backups stored on this Mac can be used to restore your data.</source>
        <translation>儲存在這台電腦上的裝置備份可用於還原你的資料。</translation>
    </message>
    <message>
        <source>Document Version Storage</source>
        <translation>文件版本儲存</translation>
    </message>
    <message>
        <source>macOS uses this storage to restore previous versions of documents.</source>
        <translation>系統使用此儲存空間來還原文件的先前版本。</translation>
    </message>
    <message>
        <source>Deleted User Backups</source>
        <translation>已刪除使用者的備份</translation>
    </message>
    <message>
        <source>Home folders saved by macOS when an account was removed.</source>
        <translation>刪除帳號時系統保存的個人專屬檔案夾。</translation>
    </message>
    <message>
        <source>Mail Downloads</source>
        <translation>郵件下載項目</translation>
    </message>
    <message>
        <source>Local copies of attachments opened from Mail.</source>
        <translation>從郵件中打開的附件的本機副本。</translation>
    </message>
    <message>
        <source>Mail Attachments</source>
        <translation>郵件附件</translation>
    </message>
    <message>
        <source>Attachments in local Mail stores remain protected.</source>
        <translation>本機郵件儲存中的附件保持受保護。</translation>
    </message>
    <message>
        <source>Mail Trash</source>
        <translation>郵件垃圾桶</translation>
    </message>
    <message>
        <source>Local deleted mail remains protected.</source>
        <translation>本機已刪除的郵件保持受保護。</translation>
    </message>
    <message>
        <source>Volume Trash</source>
        <translation>卷宗垃圾桶</translation>
    </message>
    <message>
        <source>This user&apos;s Trash on each mounted writable disk.</source>
        <translation>此使用者在每個已裝載可寫入磁碟上的垃圾桶。</translation>
    </message>
    <message>
        <source>macOS Per-User Caches</source>
        <translation>系統每位使用者快取</translation>
    </message>
    <message>
        <source>Per-user cache folders managed by macOS and apps.</source>
        <translation>由系統和 App 管理的每位使用者快取檔案夾。</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>協定</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>方法</translation>
    </message>
    <message>
        <source>Custom Method…</source>
        <translation>自訂方法…</translation>
    </message>
    <message>
        <source>Transport security</source>
        <translation>傳輸安全性</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>安全性</translation>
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
        <translation>TLS（略過驗證）</translation>
    </message>
    <message>
        <source>Custom Method</source>
        <translation>自訂方法</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目標</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>網址</translation>
    </message>
    <message>
        <source>Invoke</source>
        <translation>呼叫</translation>
    </message>
    <message>
        <source>Import cURL</source>
        <translation>匯入 cURL</translation>
    </message>
    <message>
        <source>Paste a curl command. It is read, never run.</source>
        <translation>貼上一則 curl 指令。它只會被讀取，絕不會被執行。</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>Importing this command reads these files:</source>
        <translation>匯入此指令會讀取以下檔案：</translation>
    </message>
    <message>
        <source>Read and Import</source>
        <translation>讀取並匯入</translation>
    </message>
    <message>
        <source>%@ Copy</source>
        <translation>%@ 拷貝</translation>
    </message>
    <message>
        <source>API Debugger data couldn&apos;t be saved.</source>
        <translation>無法儲存 API 除錯器資料。</translation>
    </message>
    <message>
        <source>Saved API Debugger data was damaged and has been set aside.</source>
        <translation>已儲存的 API 除錯器資料已損毀，已被移到一旁。</translation>
    </message>
    <message>
        <source>API Debugger data couldn&apos;t be loaded.</source>
        <translation>無法載入 API 除錯器資料。</translation>
    </message>
    <message>
        <source>Environments</source>
        <translation>環境</translation>
    </message>
    <message>
        <source>Use a variable as {{name}} in addresses, headers and bodies. Values are kept in a file only you can read.</source>
        <translation>在位址、標頭和內文中以 {{name}} 使用變數。變數值儲存在只有你能讀取的檔案中。</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>變數</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>New Environment</source>
        <translation>新環境</translation>
    </message>
    <message>
        <source>New Request</source>
        <translation>新增請求</translation>
    </message>
    <message>
        <source>HTTP Request</source>
        <translation>HTTP 請求</translation>
    </message>
    <message>
        <source>GraphQL Request</source>
        <translation>GraphQL 請求</translation>
    </message>
    <message>
        <source>gRPC Request</source>
        <translation>gRPC 請求</translation>
    </message>
    <message>
        <source>WebSocket Request</source>
        <translation>WebSocket 請求</translation>
    </message>
    <message>
        <source>Import cURL…</source>
        <translation>匯入 cURL…</translation>
    </message>
    <message>
        <source>Params</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Headers</source>
        <translation>標頭</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>內文</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>標頭</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Untitled Request</source>
        <translation>未命名請求</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>計時</translation>
    </message>
    <message>
        <source>Redirects</source>
        <translation>重新導向</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>請求</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>總計</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>未儲存</translation>
    </message>
    <message>
        <source>Copy as cURL</source>
        <translation>拷貝為 cURL</translation>
    </message>
    <message>
        <source>Save Request</source>
        <translation>儲存請求</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>過濾</translation>
    </message>
    <message>
        <source>Saved requests appear here.</source>
        <translation>已儲存的請求會顯示在這裡。</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>沒有相符項目</translation>
    </message>
    <message>
        <source>Requests you send appear here.</source>
        <translation>你傳送的請求會顯示在這裡。</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>重新命名…</translation>
    </message>
    <message>
        <source>Duplicate Request</source>
        <translation>複製請求</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>刪除…</translation>
    </message>
    <message>
        <source>Open in New Tab</source>
        <translation>在新標籤頁中打開</translation>
    </message>
    <message>
        <source>Delete from History</source>
        <translation>從歷史記錄中刪除</translation>
    </message>
    <message>
        <source>Delete this saved request?</source>
        <translation>要刪除這個已儲存的請求嗎？</translation>
    </message>
    <message>
        <source>Clear the request history?</source>
        <translation>要清除請求歷史記錄嗎？</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>環境</translation>
    </message>
    <message>
        <source>No Environment</source>
        <translation>無環境</translation>
    </message>
    <message>
        <source>Manage Environments…</source>
        <translation>管理環境…</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>已傳送</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>已接收</translation>
    </message>
    <message>
        <source>Copy Message</source>
        <translation>拷貝訊息</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>已中斷連線</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>正在連線…</translation>
    </message>
    <message>
        <source>Connecting to %@</source>
        <translation>正在連線到 %@</translation>
    </message>
    <message>
        <source>Connected with subprotocol %@</source>
        <translation>已使用子協定 %@ 連線</translation>
    </message>
    <message>
        <source>Closed by the server with code %@</source>
        <translation>伺服器已關閉連線，代碼 %@</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>連線失敗</translation>
    </message>
    <message>
        <source>Pong received after %@</source>
        <translation>%@ 後收到 Pong</translation>
    </message>
    <message>
        <source>Connect to start a message log.</source>
        <translation>連線後即可開始記錄訊息。</translation>
    </message>
    <message numerus="yes">
        <source>%lld messages</source>
        <translation>
            <numerusform>%lld 則訊息</numerusform>
        </translation>
    </message>
    <message>
        <source>Message format</source>
        <translation>訊息格式</translation>
    </message>
    <message>
        <source>Binary (Hex)</source>
        <translation>二進位（十六進位）</translation>
    </message>
    <message>
        <source>Binary (Base64)</source>
        <translation>二進位（Base64）</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>傳送 Ping</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>訊息</translation>
    </message>
    <message>
        <source>Connect to send messages.</source>
        <translation>連線後即可傳送訊息。</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation>上一個相符項目</translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation>下一個相符項目</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>Auth type</source>
        <translation>認證類型</translation>
    </message>
    <message>
        <source>No Auth</source>
        <translation>無認證</translation>
    </message>
    <message>
        <source>Bearer Token</source>
        <translation>Bearer 權杖</translation>
    </message>
    <message>
        <source>Basic Auth</source>
        <translation>基本認證</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>API 金鑰</translation>
    </message>
    <message>
        <source>Values can use {{variables}}. Saved requests keep them unencrypted in a file on this Mac that only your account can read. History leaves them out.</source>
        <translation>值可以使用 {{variables}}。已儲存請求的這些值儲存在憑證保險庫中。歷史記錄不會包含它們。</translation>
    </message>
    <message>
        <source>This request doesn&apos;t use authorization.</source>
        <translation>此請求不使用認證。</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>權杖</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Key name</source>
        <translation>金鑰名稱</translation>
    </message>
    <message>
        <source>Add to</source>
        <translation>加入到</translation>
    </message>
    <message>
        <source>Query Parameter</source>
        <translation>查詢參數</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>逾時</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Limits connecting and loading services. Calls run until they finish or you cancel.</source>
        <translation>限制連線和載入服務的時間。呼叫會一直執行，直到完成或你取消。</translation>
    </message>
    <message>
        <source>0 waits indefinitely.</source>
        <translation>0 表示無限等待。</translation>
    </message>
    <message>
        <source>Subprotocols</source>
        <translation>子協定</translation>
    </message>
    <message>
        <source>For example graphql-transport-ws, chat</source>
        <translation>例如 graphql-transport-ws, chat</translation>
    </message>
    <message>
        <source>Follow redirects</source>
        <translation>跟隨重新導向</translation>
    </message>
    <message>
        <source>Show fields with default values</source>
        <translation>顯示具有預設值的欄位</translation>
    </message>
    <message>
        <source>TLS settings are next to the target address.</source>
        <translation>TLS 設定位於目標位址旁邊。</translation>
    </message>
    <message>
        <source>Allow insecure TLS (accept self-signed certificates)</source>
        <translation>允許不安全的 TLS（接受自我簽署憑證）</translation>
    </message>
    <message>
        <source>Certificate checks are skipped for this request only. Use this only with servers you trust.</source>
        <translation>僅對此請求略過憑證檢查。請只對你信任的伺服器使用。</translation>
    </message>
    <message>
        <source>Auth</source>
        <translation>認證</translation>
    </message>
    <message>
        <source>DNS Lookup</source>
        <translation>DNS 查詢</translation>
    </message>
    <message>
        <source>TCP Connect</source>
        <translation>TCP 連線</translation>
    </message>
    <message>
        <source>TLS Handshake</source>
        <translation>TLS 交握</translation>
    </message>
    <message>
        <source>Request Sent</source>
        <translation>傳送請求</translation>
    </message>
    <message>
        <source>Waiting (TTFB)</source>
        <translation>等待（首位元組）</translation>
    </message>
    <message>
        <source>Content Download</source>
        <translation>內容下載</translation>
    </message>
    <message>
        <source>Timing isn&apos;t available for this response.</source>
        <translation>此回應沒有計時資訊。</translation>
    </message>
    <message>
        <source>Remote address</source>
        <translation>遠端位址</translation>
    </message>
    <message>
        <source>The connection was reused, so there was no DNS lookup or connect.</source>
        <translation>連線被重複使用，因此沒有 DNS 查詢或連線。</translation>
    </message>
    <message>
        <source>This file could not be opened as a PDF.</source>
        <translation>無法將此檔案作為 PDF 開啟。</translation>
    </message>
    <message>
        <source>This PDF is password locked.</source>
        <translation>此 PDF 受密碼保護。</translation>
    </message>
    <message>
        <source>This PDF has no pages.</source>
        <translation>此 PDF 沒有頁面。</translation>
    </message>
    <message>
        <source>Merged PDF</source>
        <translation>合併的 PDF</translation>
    </message>
    <message>
        <source>This PDF is read-only.</source>
        <translation>此 PDF 為唯讀。</translation>
    </message>
    <message>
        <source>The edited PDF could not be written.</source>
        <translation>無法寫入編輯後的 PDF。</translation>
    </message>
    <message>
        <source>The file changed on disk. Use Save As to keep your edits in a separate file.</source>
        <translation>檔案已在磁碟上變更。請使用「另存新檔」將你的編輯儲存到單獨的檔案中。</translation>
    </message>
    <message>
        <source>Choose a different name for the exported copy.</source>
        <translation>請為匯出的副本選擇其他名稱。</translation>
    </message>
    <message>
        <source>“%@” already exists. This copy is only written as a new file: choose another name.</source>
        <translation>「%@」已存在。此副本只會寫成新檔案：請選擇其他名稱。</translation>
    </message>
    <message>
        <source>The file changed on disk. Reopen it or export a copy.</source>
        <translation>檔案在磁碟上已被變更。請重新打開它或匯出副本。</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>檔案太大。</translation>
    </message>
    <message>
        <source>The request is not valid.</source>
        <translation>請求無效。</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>註解</translation>
    </message>
    <message>
        <source>Fill &amp; Sign</source>
        <translation>填寫並簽名</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選取</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>標示</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>底線</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>刪除線</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>筆</translation>
    </message>
    <message>
        <source>Sticky Note</source>
        <translation>便條</translation>
    </message>
    <message>
        <source>Edit Original Text</source>
        <translation>編輯原始文字</translation>
    </message>
    <message>
        <source>Fill Text</source>
        <translation>填寫文字</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>簽名</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>符合寬度</translation>
    </message>
    <message>
        <source>Drag to select text.</source>
        <translation>拖移以選取文字。</translation>
    </message>
    <message>
        <source>Drag across text to mark it.</source>
        <translation>在文字上拖移以標記。</translation>
    </message>
    <message>
        <source>Drag on the page to draw.</source>
        <translation>在頁面上拖移以繪製。</translation>
    </message>
    <message>
        <source>Click the page to add or edit a note.</source>
        <translation>按一下頁面以加入或編輯便條。</translation>
    </message>
    <message>
        <source>Click the text you want to change.</source>
        <translation>按一下要變更的文字。</translation>
    </message>
    <message>
        <source>Click a field or the page to enter text.</source>
        <translation>按一下欄位或頁面以輸入文字。</translation>
    </message>
    <message>
        <source>Click to place your signature, or drag to size it.</source>
        <translation>按一下以放置簽名，或拖移以調整大小。</translation>
    </message>
    <message>
        <source>Page %lld of %lld</source>
        <translation>第 %lld 頁，共 %lld 頁</translation>
    </message>
    <message>
        <source>Open PDF…</source>
        <translation>打開 PDF…</translation>
    </message>
    <message>
        <source>Document Actions</source>
        <translation>文件動作</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>Save changes to “%@”?</source>
        <translation>要儲存對「%@」的變更嗎？</translation>
    </message>
    <message>
        <source>Discard Changes</source>
        <translation>放棄變更</translation>
    </message>
    <message>
        <source>PDF documents</source>
        <translation>PDF 文件</translation>
    </message>
    <message>
        <source>This PDF does not allow pages to be copied.</source>
        <translation>此 PDF 不允許拷貝頁面。</translation>
    </message>
    <message>
        <source>A PDF page could not be copied.</source>
        <translation>無法拷貝 PDF 頁面。</translation>
    </message>
    <message>
        <source>Keep at least one page in the document.</source>
        <translation>請在文件中保留至少一個頁面。</translation>
    </message>
    <message>
        <source>Choose at least two PDFs to merge.</source>
        <translation>請選擇至少兩個 PDF 進行合併。</translation>
    </message>
    <message>
        <source>Manage Pages</source>
        <translation>管理頁面</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黃色</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉紅色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>綠色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>藍色</translation>
    </message>
    <message>
        <source>Insert Blank Page</source>
        <translation>插入空白頁</translation>
    </message>
    <message>
        <source>Append Files</source>
        <translation>附加檔案</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Duplicate Pages</source>
        <translation>複製頁面</translation>
    </message>
    <message>
        <source>Extract Pages</source>
        <translation>擷取頁面</translation>
    </message>
    <message>
        <source>This PDF was damaged and has been repaired. Use Save As to keep the repaired document in a separate file.</source>
        <translation>此 PDF 已損壞並已修復。請使用「另存新檔」將修復後的文件儲存到單獨的檔案中。</translation>
    </message>
    <message>
        <source>Review the refreshed capture before moving it to the Trash.</source>
        <translation>請先檢視已重新整理的截圖或錄影，再將其移到垃圾桶。</translation>
    </message>
    <message>
        <source>Not Set</source>
        <translation>未設定</translation>
    </message>
    <message>
        <source>The selected window is no longer available. Select it again.</source>
        <translation>所選視窗已無法使用。請重新選擇。</translation>
    </message>
    <message>
        <source>The selected display was disconnected. Select it again.</source>
        <translation>所選顯示器已中斷連線。請重新選擇。</translation>
    </message>
    <message>
        <source>The capture area is no longer on this display. Select it again.</source>
        <translation>擷取區域已不在此顯示器上。請重新選擇。</translation>
    </message>
    <message>
        <source>The screenshot could not be captured. Try again.</source>
        <translation>無法擷取螢幕快照。請再試一次。</translation>
    </message>
    <message>
        <source>Could not finish the recording.</source>
        <translation>無法完成錄製。</translation>
    </message>
    <message>
        <source>The selected microphone is unavailable. Select another microphone or continue without it.</source>
        <translation>所選麥克風無法使用。請選擇其他麥克風，或在沒有麥克風的情況下繼續。</translation>
    </message>
    <message>
        <source>The selected window or display is no longer available.</source>
        <translation>所選視窗或顯示器已無法使用。</translation>
    </message>
    <message>
        <source>A recording is already in progress.</source>
        <translation>已有錄製正在進行。</translation>
    </message>
    <message>
        <source>This recording size is not supported. Choose 1080p and try again.</source>
        <translation>不支援此錄製尺寸。請選擇 1080p 後再試一次。</translation>
    </message>
    <message>
        <source>No video frames were captured. Check Screen Recording access and try again.</source>
        <translation>未擷取到任何視訊影格。請檢查螢幕錄製權限後再試一次。</translation>
    </message>
    <message>
        <source>Your temporary recording is kept at:</source>
        <translation>你的暫存錄製檔案保留在：</translation>
    </message>
    <message>
        <source>Could not encode the screenshot.</source>
        <translation>無法編碼截圖。</translation>
    </message>
    <message>
        <source>The screenshot is kept in recovery storage. Use Save As to choose another folder.</source>
        <translation>截圖已保留在復原儲存空間中。請使用「另存新檔」選擇其他檔案夾。</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>遮蓋</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>橢圓</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭頭</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>浮水印</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>螢光筆</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>馬賽克</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁切</translation>
    </message>
    <message>
        <source>Batch delete</source>
        <translation>批次刪除</translation>
    </message>
    <message>
        <source>Worktrees and branches</source>
        <translation>工作樹和分支</translation>
    </message>
    <message>
        <source>Local worktrees</source>
        <translation>本機工作樹</translation>
    </message>
    <message>
        <source>Local branches</source>
        <translation>本機分支</translation>
    </message>
    <message>
        <source>Project total includes shared Git data and all local worktrees.</source>
        <translation>專案總計包含共用的 Git 資料和所有本機工作樹。</translation>
    </message>
    <message>
        <source>Also delete associated branches</source>
        <translation>同時刪除關聯的分支</translation>
    </message>
    <message>
        <source>Also delete associated merged branches</source>
        <translation>同時刪除關聯的已合併分支</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>刪除所選</translation>
    </message>
    <message>
        <source>The listed worktree folders and local branches will be deleted.</source>
        <translation>列出的工作樹資料夾和本機分支將被刪除。</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>已鎖定</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>詳細資訊</translation>
    </message>
    <message>
        <source>Choose a remote parent folder</source>
        <translation>選擇遠端父資料夾</translation>
    </message>
    <message>
        <source>Add a remote repository folder</source>
        <translation>加入遠端儲存庫資料夾</translation>
    </message>
    <message>
        <source>Full path or ~</source>
        <translation>完整路徑或 ~</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>前往</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上一層</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>個人專屬目錄</translation>
    </message>
    <message>
        <source>Choose this folder</source>
        <translation>選擇此資料夾</translation>
    </message>
    <message>
        <source>Add this folder</source>
        <translation>加入此資料夾</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>影片</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>網頁</translation>
    </message>
    <message>
        <source>Torrent</source>
        <translation>種子</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>剪貼簿</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>稍後再說</translation>
    </message>
    <message>
        <source>Fetching torrent metadata…</source>
        <translation>正在取得種子中繼資料…</translation>
    </message>
    <message>
        <source>Waiting for peers…</source>
        <translation>正在等待對等端…</translation>
    </message>
    <message>
        <source>Stop Seeding</source>
        <translation>停止做種</translation>
    </message>
    <message>
        <source>Scan Mac</source>
        <translation>掃描電腦</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>選擇檔案…</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>未選擇檔案</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>已啟用</translation>
    </message>
    <message>
        <source>Field type</source>
        <translation>欄位類型</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Binary File</source>
        <translation>二進位檔案</translation>
    </message>
    <message>
        <source>Body type</source>
        <translation>內文類型</translation>
    </message>
    <message>
        <source>Beautify</source>
        <translation>美化</translation>
    </message>
    <message>
        <source>This request doesn&apos;t send a body.</source>
        <translation>此請求不傳送內文。</translation>
    </message>
    <message>
        <source>Request body</source>
        <translation>請求內文</translation>
    </message>
    <message>
        <source>Add Field</source>
        <translation>加入欄位</translation>
    </message>
    <message>
        <source>The file is sent as the request body.</source>
        <translation>該檔案將作為請求內文傳送。</translation>
    </message>
    <message>
        <source>Copy Field Name</source>
        <translation>拷貝欄位名稱</translation>
    </message>
    <message>
        <source>Operation name</source>
        <translation>操作名稱</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>選填</translation>
    </message>
    <message>
        <source>GraphQL query</source>
        <translation>GraphQL 查詢</translation>
    </message>
    <message>
        <source>GraphQL variables</source>
        <translation>GraphQL 變數</translation>
    </message>
    <message>
        <source>Variables are sent as a JSON object.</source>
        <translation>變數以 JSON 物件傳送。</translation>
    </message>
    <message>
        <source>GraphQL variables must be a JSON object.</source>
        <translation>GraphQL 變數必須是 JSON 物件。</translation>
    </message>
    <message>
        <source>Fetch Schema</source>
        <translation>取得結構描述</translation>
    </message>
    <message>
        <source>Filter fields</source>
        <translation>過濾欄位</translation>
    </message>
    <message>
        <source>Fetch the schema with an introspection query to browse its queries and mutations.</source>
        <translation>使用內省查詢取得結構描述，以瀏覽其查詢和變更。</translation>
    </message>
    <message>
        <source>Fetching…</source>
        <translation>正在取得…</translation>
    </message>
    <message>
        <source>%@ types</source>
        <translation>%@ 個類型</translation>
    </message>
    <message>
        <source>Queries</source>
        <translation>查詢</translation>
    </message>
    <message>
        <source>Mutations</source>
        <translation>變更</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>訂閱</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查詢</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>變數</translation>
    </message>
    <message>
        <source>Schema</source>
        <translation>結構描述</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>中繼資料</translation>
    </message>
    <message>
        <source>Service Definition</source>
        <translation>服務定義</translation>
    </message>
    <message>
        <source>Add Parameter</source>
        <translation>加入參數</translation>
    </message>
    <message>
        <source>Remove parameter %@</source>
        <translation>移除參數 %@</translation>
    </message>
    <message>
        <source>Remove header %@</source>
        <translation>移除標頭 %@</translation>
    </message>
    <message>
        <source>Remove field %@</source>
        <translation>移除欄位 %@</translation>
    </message>
    <message>
        <source>Remove variable %@</source>
        <translation>移除變數 %@</translation>
    </message>
    <message>
        <source>Remove key %@</source>
        <translation>移除鍵 %@</translation>
    </message>
    <message>
        <source>Remove row %@</source>
        <translation>移除第 %@ 列</translation>
    </message>
    <message>
        <source>Add Header</source>
        <translation>加入標頭</translation>
    </message>
    <message>
        <source>Pretty</source>
        <translation>格式化</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>儲存…</translation>
    </message>
    <message>
        <source>The server returned GraphQL errors.</source>
        <translation>伺服器傳回了 GraphQL 錯誤。</translation>
    </message>
    <message>
        <source>Response body</source>
        <translation>回應內文</translation>
    </message>
    <message>
        <source>Formatting…</source>
        <translation>正在格式化…</translation>
    </message>
    <message>
        <source>The response has no body.</source>
        <translation>此回應沒有內文。</translation>
    </message>
    <message>
        <source>Binary data is shown as a hex preview. Save the response to keep the full body.</source>
        <translation>二進位資料以十六進位預覽顯示。儲存回應以保留完整內文。</translation>
    </message>
    <message>
        <source>Only the first 2 MB is shown. Save the response to keep the full body.</source>
        <translation>僅顯示前 2 MB。儲存回應以保留完整內文。</translation>
    </message>
    <message>
        <source>GraphQL errors: %@</source>
        <translation>GraphQL 錯誤：%@</translation>
    </message>
    <message>
        <source>The response couldn&apos;t be saved.</source>
        <translation>無法儲存回應。</translation>
    </message>
    <message>
        <source>grpcurl isn&apos;t installed</source>
        <translation>未安裝 grpcurl</translation>
    </message>
    <message>
        <source>gRPC requests run through the grpcurl command-line tool. Install it with Homebrew, then check again.</source>
        <translation>gRPC 請求透過 grpcurl 命令列工具執行。Debian 沒有它的套件：請用 Go（golang-go 套件）安裝，然後重新檢查。</translation>
    </message>
    <message>
        <source>brew install grpcurl</source>
        <translation>go install github.com/fullstorydev/grpcurl/cmd/grpcurl@latest</translation>
    </message>
    <message>
        <source>Brimvale looks in /opt/homebrew/bin, /usr/local/bin, ~/go/bin and your PATH.</source>
        <translation>Brimvale 會在 /opt/homebrew/bin、/usr/local/bin、$GOBIN、$GOPATH/bin、~/go/bin 和你的 PATH 中尋找。</translation>
    </message>
    <message>
        <source>Methods</source>
        <translation>方法</translation>
    </message>
    <message>
        <source>Load Services</source>
        <translation>載入服務</translation>
    </message>
    <message>
        <source>Reload Services</source>
        <translation>重新載入服務</translation>
    </message>
    <message>
        <source>package.Service/Method</source>
        <translation>package.Service/Method</translation>
    </message>
    <message>
        <source>Use Template</source>
        <translation>使用範本</translation>
    </message>
    <message>
        <source>Request message</source>
        <translation>請求訊息</translation>
    </message>
    <message>
        <source>The request message is JSON. For client streaming, enter one JSON object per message.</source>
        <translation>請求訊息為 JSON。用戶端串流呼叫時，每則訊息輸入一個 JSON 物件。</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t describe the method.</source>
        <translation>grpcurl 無法描述該方法。</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>來源</translation>
    </message>
    <message>
        <source>Server Reflection</source>
        <translation>伺服器反射</translation>
    </message>
    <message>
        <source>Proto Files</source>
        <translation>Proto 檔案</translation>
    </message>
    <message>
        <source>Proto files</source>
        <translation>Proto 檔案</translation>
    </message>
    <message>
        <source>Import paths</source>
        <translation>匯入路徑</translation>
    </message>
    <message>
        <source>Add Proto Files…</source>
        <translation>加入 Proto 檔案…</translation>
    </message>
    <message>
        <source>Add Import Path…</source>
        <translation>加入匯入路徑…</translation>
    </message>
    <message>
        <source>Proto files are resolved against the import paths. Listing services doesn&apos;t need a server.</source>
        <translation>Proto 檔案依匯入路徑解析。列出服務不需要伺服器。</translation>
    </message>
    <message>
        <source>Services are discovered from the server&apos;s reflection API.</source>
        <translation>服務透過伺服器的反射 API 探索。</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t list the services.</source>
        <translation>grpcurl 無法列出服務。</translation>
    </message>
    <message>
        <source>Definition</source>
        <translation>定義</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>鍵</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>回應</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Invoke a method to see the response.</source>
        <translation>呼叫方法以查看回應。</translation>
    </message>
    <message>
        <source>Press ⌘↩ to invoke.</source>
        <translation>按 Ctrl+Enter 呼叫。</translation>
    </message>
    <message>
        <source>The call returned no messages.</source>
        <translation>呼叫未傳回任何訊息。</translation>
    </message>
    <message>
        <source>No response headers</source>
        <translation>沒有回應標頭</translation>
    </message>
    <message>
        <source>No trailers</source>
        <translation>沒有尾端中繼資料</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>訊息</translation>
    </message>
    <message>
        <source>Trailers</source>
        <translation>尾端中繼資料</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日誌</translation>
    </message>
    <message>
        <source>The call failed with a gRPC error.</source>
        <translation>呼叫因 gRPC 錯誤而失敗。</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t complete the call.</source>
        <translation>grpcurl 無法完成呼叫。</translation>
    </message>
    <message>
        <source>Waiting for the response…</source>
        <translation>正在等待回應…</translation>
    </message>
    <message>
        <source>Receiving…</source>
        <translation>正在接收…</translation>
    </message>
    <message>
        <source>Message %lld</source>
        <translation>訊息 %lld</translation>
    </message>
    <message>
        <source>Switch disk</source>
        <translation>切換磁碟</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>重新掃描</translation>
    </message>
    <message>
        <source>Choose a disk to analyze</source>
        <translation>選擇要分析的磁碟</translation>
    </message>
    <message>
        <source>Scan %@</source>
        <translation>掃描 %@</translation>
    </message>
    <message>
        <source>Select a disk</source>
        <translation>選擇磁碟</translation>
    </message>
    <message>
        <source>Scanning %@…</source>
        <translation>正在掃描 %@…</translation>
    </message>
    <message>
        <source>Items scanned · %lld</source>
        <translation>已掃描項目 · %lld</translation>
    </message>
    <message>
        <source>%@ is connected again.</source>
        <translation>%@ 已重新連接。</translation>
    </message>
    <message>
        <source>%@ was disconnected.</source>
        <translation>%@ 已中斷連接。</translation>
    </message>
    <message>
        <source>Scan incomplete</source>
        <translation>掃描未完成</translation>
    </message>
    <message>
        <source>Reconnect this disk to scan again, or choose another disk.</source>
        <translation>重新連接此磁碟以再次掃描，或選擇其他磁碟。</translation>
    </message>
    <message>
        <source>Notification settings</source>
        <translation>通知設定</translation>
    </message>
    <message>
        <source>This desktop has no notification settings to open.</source>
        <translation>此桌面沒有可開啟的通知設定。</translation>
    </message>
    <message>
        <source>Send a request to see the response.</source>
        <translation>傳送請求以檢視回應。</translation>
    </message>
    <message>
        <source>The request was not redirected.</source>
        <translation>請求未被重新導向。</translation>
    </message>
    <message>
        <source>Redirects are not followed for this request.</source>
        <translation>此請求不跟隨重新導向。</translation>
    </message>
    <message>
        <source>Choose a file</source>
        <translation>選擇檔案</translation>
    </message>
    <message>
        <source>Select a file in the working tree to view or edit it.</source>
        <translation>在工作樹中選擇一個檔案以檢視或編輯。</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>檔案資訊</translation>
    </message>
    <message>
        <source>Copy Draft</source>
        <translation>拷貝草稿</translation>
    </message>
    <message>
        <source>Reload from Disk</source>
        <translation>從磁碟重新載入</translation>
    </message>
    <message>
        <source>View Changes</source>
        <translation>檢視變更</translation>
    </message>
    <message>
        <source>Return to Git Workspace</source>
        <translation>返回 Git 工作區</translation>
    </message>
    <message>
        <source>Pop Out</source>
        <translation>彈出到視窗</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>未儲存的變更</translation>
    </message>
    <message>
        <source>Saved to %@</source>
        <translation>已儲存到 %@</translation>
    </message>
    <message>
        <source>Working tree file</source>
        <translation>工作樹檔案</translation>
    </message>
    <message>
        <source>Reload file from disk?</source>
        <translation>要從磁碟重新載入檔案嗎？</translation>
    </message>
    <message>
        <source>Reloading replaces this draft with the version currently on disk. You can copy the draft before reloading.</source>
        <translation>重新載入會以磁碟上的目前版本取代此草稿。你可以在重新載入前拷貝草稿。</translation>
    </message>
    <message>
        <source>Discard Draft and Reload</source>
        <translation>丟棄草稿並重新載入</translation>
    </message>
    <message>
        <source>Working tree files</source>
        <translation>工作樹檔案</translation>
    </message>
    <message>
        <source>Refresh files</source>
        <translation>重新整理檔案</translation>
    </message>
    <message>
        <source>Open files in</source>
        <translation>開啟檔案於</translation>
    </message>
    <message>
        <source>Git workspace</source>
        <translation>Git 工作區</translation>
    </message>
    <message>
        <source>Separate window</source>
        <translation>獨立視窗</translation>
    </message>
    <message>
        <source>Show Git-ignored items</source>
        <translation>顯示 Git 忽略的項目</translation>
    </message>
    <message>
        <source>File open in separate window</source>
        <translation>檔案已在獨立視窗中開啟</translation>
    </message>
    <message>
        <source>Bring Window Forward</source>
        <translation>將視窗移到前面</translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation>已忽略</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>Load More</source>
        <translation>載入更多</translation>
    </message>
    <message>
        <source>The file has unsaved changes.</source>
        <translation>檔案有未儲存的變更。</translation>
    </message>
    <message>
        <source>Discard Draft</source>
        <translation>丟棄草稿</translation>
    </message>
    <message>
        <source>Save and Continue</source>
        <translation>儲存並繼續</translation>
    </message>
    <message>
        <source>Remote connection ended. Draft for %@ retained.</source>
        <translation>遠端連線已結束。已保留 %@ 的草稿。</translation>
    </message>
    <message>
        <source>The file is no longer editable. Your draft is still available.</source>
        <translation>該檔案已無法編輯。你的草稿仍然保留。</translation>
    </message>
    <message>
        <source>Repository files are limited to 48 KiB of UTF-8 text.</source>
        <translation>儲存庫檔案限制為 48 KiB 的 UTF-8 文字。</translation>
    </message>
    <message>
        <source>The file or branch changed on disk. Your draft is still available.</source>
        <translation>磁碟上的檔案或分支已變更。你的草稿仍然保留。</translation>
    </message>
    <message>
        <source>Ignored files are available as file information only.</source>
        <translation>已忽略的檔案僅提供檔案資訊。</translation>
    </message>
    <message>
        <source>This file exceeds the 48 KiB editor limit.</source>
        <translation>此檔案超出編輯器 48 KiB 的限制。</translation>
    </message>
    <message>
        <source>Symbolic links cannot be opened in the file editor.</source>
        <translation>符號連結無法在檔案編輯器中開啟。</translation>
    </message>
    <message>
        <source>Open this nested repository separately.</source>
        <translation>請單獨開啟此巢狀儲存庫。</translation>
    </message>
    <message>
        <source>Only UTF-8 text with consistent line endings can be edited.</source>
        <translation>只能編輯行尾一致的 UTF-8 文字。</translation>
    </message>
    <message>
        <source>This file cannot be opened in the editor.</source>
        <translation>此檔案無法在編輯器中開啟。</translation>
    </message>
    <message>
        <source>Update Brimvale on both computers to edit repository files.</source>
        <translation>請在兩台電腦上更新 Brimvale 以編輯儲存庫檔案。</translation>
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
        <translation>合併 PDF</translation>
    </message>
    <message>
        <source>Files are added in the order shown.</source>
        <translation>檔案將按顯示的順序加入。</translation>
    </message>
    <message>
        <source>Add PDFs…</source>
        <translation>加入 PDF…</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>合併</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>附加</translation>
    </message>
    <message>
        <source>Edit, annotate, sign, and organize PDFs.</source>
        <translation>編輯、註解、簽署和整理 PDF。</translation>
    </message>
    <message>
        <source>Drop PDF files here</source>
        <translation>將 PDF 檔案拖放到此處</translation>
    </message>
    <message>
        <source>Merge PDFs…</source>
        <translation>合併 PDF…</translation>
    </message>
    <message>
        <source>The compressed PDF could not be written.</source>
        <translation>無法寫入壓縮後的 PDF。</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>Smaller File</source>
        <translation>更小檔案</translation>
    </message>
    <message>
        <source>This PDF is already compact at this quality.</source>
        <translation>此 PDF 在該品質下已經很精簡。</translation>
    </message>
    <message>
        <source>Reduce File Size</source>
        <translation>減少檔案大小</translation>
    </message>
    <message>
        <source>Image quality</source>
        <translation>影像品質</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Compressed size</source>
        <translation>壓縮後大小</translation>
    </message>
    <message>
        <source>Save Copy…</source>
        <translation>儲存副本…</translation>
    </message>
    <message>
        <source>Compress PDF</source>
        <translation>壓縮 PDF</translation>
    </message>
    <message>
        <source>This PDF is signed. Saving a change invalidates its signatures.</source>
        <translation>此 PDF 已簽署。儲存變更會使其簽名失效。</translation>
    </message>
    <message>
        <source>Change Anyway</source>
        <translation>仍要變更</translation>
    </message>
    <message>
        <source>Other items</source>
        <translation>其他項目</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打開檔案夾</translation>
    </message>
    <message>
        <source>Current folder</source>
        <translation>目前檔案夾</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>移到垃圾桶</translation>
    </message>
    <message>
        <source>Move selected items to Trash?</source>
        <translation>將所選項目移到垃圾桶？</translation>
    </message>
    <message>
        <source>Some items could not be moved to Trash</source>
        <translation>部分項目無法移到垃圾桶</translation>
    </message>
    <message>
        <source>Analyzed %@</source>
        <translation>已分析 %@</translation>
    </message>
    <message>
        <source>Moving items to Trash…</source>
        <translation>正在將項目移到垃圾桶…</translation>
    </message>
    <message>
        <source>No measured space in this folder</source>
        <translation>此檔案夾中沒有可計量的空間</translation>
    </message>
    <message>
        <source>Display %u</source>
        <translation>顯示器 %u</translation>
    </message>
    <message>
        <source>macOS could not configure the displays (error %d).</source>
        <translation>顯示伺服器無法設定顯示器（錯誤 %d）。</translation>
    </message>
    <message>
        <source>The displays changed. Review the refreshed layout and try again.</source>
        <translation>顯示器已變更。請檢查重新整理後的佈局，然後再試一次。</translation>
    </message>
    <message>
        <source>macOS reported a different mirror layout. Review the current displays.</source>
        <translation>顯示伺服器回報了不同的鏡像佈局。請檢查目前的顯示器。</translation>
    </message>
    <message>
        <source>Auto detect</source>
        <translation>自動偵測</translation>
    </message>
    <message>
        <source>Text, across languages.</source>
        <translation>跨越語言的文字。</translation>
    </message>
    <message>
        <source>Source language</source>
        <translation>來源語言</translation>
    </message>
    <message>
        <source>Target language</source>
        <translation>目標語言</translation>
    </message>
    <message>
        <source>Enter or paste text to translate…</source>
        <translation>輸入或貼上要翻譯的文字…</translation>
    </message>
    <message>
        <source>⌘ Return</source>
        <translation>Ctrl+Return 鍵</translation>
    </message>
    <message>
        <source>Your translation appears here.</source>
        <translation>譯文將顯示在這裡。</translation>
    </message>
    <message>
        <source>Translating…</source>
        <translation>正在翻譯…</translation>
    </message>
    <message>
        <source>Rizuv-Uvidirivi · Public demo</source>
        <translation>Rizuv-Uvidirivi · 公開展示</translation>
    </message>
    <message>
        <source>Swap languages</source>
        <translation>互換語言</translation>
    </message>
    <message>
        <source>Enter more text or choose a source language to swap.</source>
        <translation>請輸入更多文字或選擇來源語言後再互換。</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>翻譯</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已拷貝</translation>
    </message>
    <message>
        <source>The translation request failed. Check your connection and try again.</source>
        <translation>翻譯請求失敗。請檢查網路連線後再試。</translation>
    </message>
    <message>
        <source>The translation could not be copied. Please try again.</source>
        <translation>無法拷貝譯文。請再試一次。</translation>
    </message>
    <message>
        <source>Choose a supported source and target language.</source>
        <translation>請選擇支援的來源語言和目標語言。</translation>
    </message>
    <message>
        <source>The translation server is busy. Please wait a moment and try again.</source>
        <translation>翻譯伺服器忙碌中。請稍候再試。</translation>
    </message>
    <message>
        <source>The translation server is unavailable. Please try again later.</source>
        <translation>翻譯伺服器無法使用。請稍後再試。</translation>
    </message>
    <message>
        <source>The translation request was rejected. Please try again later.</source>
        <translation>翻譯請求遭到拒絕。請稍後再試。</translation>
    </message>
    <message>
        <source>The server did not return a translation. Please try again.</source>
        <translation>伺服器未傳回譯文。請再試一次。</translation>
    </message>
    <message>
        <source>The translation exceeded the response limit. Try translating a shorter passage.</source>
        <translation>譯文超出回應長度限制。請嘗試翻譯較短的段落。</translation>
    </message>
    <message>
        <source>The file couldn&apos;t be saved because a file with the same name already exists.</source>
        <translation>無法儲存該檔案，因為已有同名檔案。</translation>
    </message>
    <message>
        <source>Finish the current selection first.</source>
        <translation>請先完成目前的選擇。</translation>
    </message>
    <message>
        <source>No display is available for capture.</source>
        <translation>沒有可供擷取的顯示器。</translation>
    </message>
    <message>
        <source>Select a window</source>
        <translation>選擇一個視窗</translation>
    </message>
    <message>
        <source>Click to capture · Esc to cancel</source>
        <translation>點按以擷取 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Click a display to capture · Esc to cancel</source>
        <translation>點按一個顯示器以擷取 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Drag to select an area · Esc to cancel</source>
        <translation>拖移以選擇區域 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Release to capture · Esc to cancel</source>
        <translation>放開以擷取 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Return to capture · Esc to cancel</source>
        <translation>按 Return 鍵擷取 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>擷取</translation>
    </message>
    <message>
        <source>Virtual desktop</source>
        <translation>虛擬桌面</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>App Split</source>
        <translation>App 分欄</translation>
    </message>
    <message>
        <source>Could not prepare the video export.</source>
        <translation>無法準備影片輸出。</translation>
    </message>
    <message>
        <source>Video encoding failed.</source>
        <translation>影片編碼失敗。</translation>
    </message>
    <message>
        <source>Audio encoding failed.</source>
        <translation>音訊編碼失敗。</translation>
    </message>
    <message>
        <source>Could not configure an audio track.</source>
        <translation>無法設定音軌。</translation>
    </message>
    <message>
        <source>The microphone disconnected. Screen recording continues without microphone audio.</source>
        <translation>麥克風已中斷連線。螢幕錄影將在沒有麥克風音訊的情況下繼續。</translation>
    </message>
    <message>
        <source>This computer can receive control, but sending its keyboard and mouse to the other computer is not available in this version.</source>
        <translation>這台電腦可以接受控制，但此版本尚不能把它的鍵盤和滑鼠傳送到另一台電腦。</translation>
    </message>
    <message>
        <source>Could not authenticate the Bluetooth input channel.</source>
        <translation>無法驗證輸入通道。</translation>
    </message>
    <message>
        <source>Couldn’t pair. Check the code and try again.</source>
        <translation>無法配對。請檢查代碼後再試一次。</translation>
    </message>
    <message>
        <source>Bluetooth disconnected before the code could be checked. Try again.</source>
        <translation>在檢查代碼之前連線已中斷。請再試一次。</translation>
    </message>
    <message>
        <source>The Bluetooth connection to the other Mac closed.</source>
        <translation>與另一台電腦的連線已關閉。</translation>
    </message>
    <message>
        <source>The other Mac sent an unexpected input message.</source>
        <translation>另一台電腦傳送了非預期的輸入訊息。</translation>
    </message>
    <message>
        <source>The other Mac stopped responding.</source>
        <translation>另一台電腦已停止回應。</translation>
    </message>
    <message>
        <source>Bluetooth pairing timed out. Check both Macs and try again.</source>
        <translation>配對逾時。請檢查兩台電腦後再試一次。</translation>
    </message>
    <message>
        <source>The connection fell behind. Control returned to this Mac.</source>
        <translation>連線跟不上。控制已返回這台電腦。</translation>
    </message>
    <message>
        <source>Could not start Bluetooth sharing on this Mac.</source>
        <translation>無法在這台電腦上開始輸入共享。</translation>
    </message>
    <message>
        <source>The selected Mac is no longer available.</source>
        <translation>所選電腦已無法使用。</translation>
    </message>
    <message>
        <source>Could not connect over Bluetooth. Choose Receive Control on the other Mac and try again.</source>
        <translation>無法連線。請在另一台電腦上選擇「接受控制」後再試一次。</translation>
    </message>
    <message>
        <source>Nearby Mac</source>
        <translation>附近的電腦</translation>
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
        <translation>配對嘗試次數過多。請等候一分鐘後再試一次。</translation>
    </message>
    <message>
        <source>On the other Mac, select this Mac and enter the 5-character code below.</source>
        <translation>在另一台電腦上選擇這台電腦，並輸入下方的 5 位代碼。</translation>
    </message>
    <message>
        <source>Input sharing ended because a required permission was turned off.</source>
        <translation>由於所需權限被關閉，輸入共享已結束。</translation>
    </message>
    <message>
        <source>Bluetooth access is restricted on this Mac.</source>
        <translation>這台電腦上輸入共享的網路存取受到限制。</translation>
    </message>
    <message>
        <source>Allow control access on this Mac to show its pairing code.</source>
        <translation>請在這台電腦上允許控制存取以顯示配對代碼。</translation>
    </message>
    <message>
        <source>Allow Bluetooth in the macOS prompt to find or be found by the other Mac.</source>
        <translation>請允許網路存取，以便尋找另一台電腦或被其找到。</translation>
    </message>
    <message>
        <source>Starting Bluetooth sharing…</source>
        <translation>正在開始輸入共享…</translation>
    </message>
    <message>
        <source>Couldn’t load the Bluetooth pairing code from Keychain.</source>
        <translation>無法從鑰匙圈載入配對代碼。</translation>
    </message>
    <message>
        <source>Looking for nearby Macs… Choose Receive Control on the other Mac.</source>
        <translation>正在尋找附近的電腦… 請在另一台電腦上選擇「接受控制」。</translation>
    </message>
    <message>
        <source>Input sharing ended because this Mac went to sleep or became inactive.</source>
        <translation>由於這台電腦進入睡眠或變為非使用中狀態，輸入共享已結束。</translation>
    </message>
    <message>
        <source>Select a Mac that is waiting to receive control.</source>
        <translation>請選擇一台正在等候接受控制的電腦。</translation>
    </message>
    <message>
        <source>Enter the pairing code shown on the other Mac.</source>
        <translation>請輸入另一台電腦上顯示的配對代碼。</translation>
    </message>
    <message>
        <source>This 10-character code is for an older version, which pairs without protecting the code against guessing. Pair with it only if the other computer cannot be updated.</source>
        <translation>這個 10 位代碼用於舊版本，其配對方式無法防止代碼被猜測。只有在另一台電腦無法更新時才使用它配對。</translation>
    </message>
    <message>
        <source>Pairing with %@…</source>
        <translation>正在與「%@」配對…</translation>
    </message>
    <message>
        <source>Controller connected. Waiting for it to start sharing input.</source>
        <translation>控制端已連線。正在等候其開始共享輸入。</translation>
    </message>
    <message>
        <source>Couldn’t save the new pairing code in Keychain.</source>
        <translation>無法將新的配對代碼存入鑰匙圈。</translation>
    </message>
    <message>
        <source>Waiting for a display on the other Mac.</source>
        <translation>正在等候另一台電腦的顯示器。</translation>
    </message>
    <message>
        <source>Move past the %@ edge of this Mac to control the other Mac, or use a screen shortcut.</source>
        <translation>將指標移過這台電腦的%@邊緣即可控制另一台電腦，也可以使用螢幕快速鍵。</translation>
    </message>
    <message>
        <source>Accessibility access is needed to receive control.</source>
        <translation>接受控制需要傳送鍵盤和指標輸入的權限。</translation>
    </message>
    <message>
        <source>Receiving keyboard and pointer input. Disconnect to end sharing.</source>
        <translation>正在接收鍵盤和指標輸入。中斷連線即可結束共享。</translation>
    </message>
    <message>
        <source>Control has returned to the other Mac. The connection is still open.</source>
        <translation>控制已返回另一台電腦。連線仍然保持。</translation>
    </message>
    <message>
        <source>Other Mac</source>
        <translation>另一台電腦</translation>
    </message>
    <message>
        <source>Brimvale needs permission to share input on this Mac.</source>
        <translation>Brimvale 需要權限才能在這台電腦上共享輸入。</translation>
    </message>
    <message>
        <source>Input sharing needs the local network to find the other computer. Check that this computer is connected, then try again.</source>
        <translation>輸入共享需要透過區域網路尋找另一台電腦。請檢查這台電腦是否已連上網路，然後再試一次。</translation>
    </message>
    <message>
        <source>Input sharing needs an X11 desktop with the XTest and XInput extensions to read and post keyboard and pointer input. Sign in to an X11 session, then try again.</source>
        <translation>輸入共享需要具備 XTest 與 XInput 擴充的 X11 桌面來讀取和傳送鍵盤與指標輸入。請登入 X11 工作階段後再試一次。</translation>
    </message>
    <message>
        <source>Use this keyboard and mouse on the other Mac.</source>
        <translation>在另一台電腦上使用這套鍵盤和滑鼠。</translation>
    </message>
    <message>
        <source>Receive Control</source>
        <translation>接受控制</translation>
    </message>
    <message>
        <source>Let the other Mac control this one.</source>
        <translation>讓另一台電腦控制這台電腦。</translation>
    </message>
    <message>
        <source>Pairing code</source>
        <translation>配對代碼</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>拷貝代碼</translation>
    </message>
    <message>
        <source>Change Pairing Code</source>
        <translation>更改配對代碼</translation>
    </message>
    <message>
        <source>Mac to control</source>
        <translation>要控制的電腦</translation>
    </message>
    <message>
        <source>Pair with Older Version</source>
        <translation>與舊版本配對</translation>
    </message>
    <message>
        <source>Enable Edge Switching</source>
        <translation>啟用邊緣切換</translation>
    </message>
    <message>
        <source>Bluetooth permission needed</source>
        <translation>需要網路存取</translation>
    </message>
    <message>
        <source>Pairing code unavailable</source>
        <translation>配對代碼無法使用</translation>
    </message>
    <message>
        <source>Control access needed</source>
        <translation>需要控制存取</translation>
    </message>
    <message>
        <source>Waiting to pair</source>
        <translation>等候配對</translation>
    </message>
    <message>
        <source>Searching for Macs</source>
        <translation>正在搜尋電腦</translation>
    </message>
    <message>
        <source>Pairing…</source>
        <translation>正在配對…</translation>
    </message>
    <message>
        <source>Waiting for Macs…</source>
        <translation>正在等候電腦…</translation>
    </message>
    <message>
        <source>Choose a folder, not a file or link.</source>
        <translation>請選擇檔案夾，而不是檔案或連結。</translation>
    </message>
    <message>
        <source>Added folders</source>
        <translation>已加入的檔案夾</translation>
    </message>
    <message>
        <source>Add a folder to offer it beside the shared folders.</source>
        <translation>加入檔案夾，即可與共享檔案夾一併提供。</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>加入檔案夾…</translation>
    </message>
    <message>
        <source>Add a folder</source>
        <translation>加入檔案夾</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>移除 %1</translation>
    </message>
    <message>
        <source>Access unavailable. Add this folder again in Files.</source>
        <translation>無法存取。請在「檔案」中重新加入此檔案夾。</translation>
    </message>
    <message>
        <source>External Display %@</source>
        <translation>外接顯示器 %@</translation>
    </message>
    <message>
        <source>The connection to %@ changed. Refresh the monitors and try again.</source>
        <translation>與 %@ 的連線已改變。請重新整理顯示器後再試一次。</translation>
    </message>
    <message>
        <source>Could not send an input command to %@. Check that the monitor and connection support DDC/CI.</source>
        <translation>無法向 %@ 傳送輸入指令。請檢查顯示器和連線是否支援 DDC/CI。</translation>
    </message>
    <message>
        <source>%@ still reports input %@. Check its cable and input code.</source>
        <translation>%@ 仍回報輸入 %@。請檢查其纜線和輸入代碼。</translation>
    </message>
    <message>
        <source>No request headers were recorded.</source>
        <translation>未記錄請求標頭。</translation>
    </message>
    <message>
        <source>No headers</source>
        <translation>沒有標頭</translation>
    </message>
    <message>
        <source>The page could not be saved.</source>
        <translation>無法儲存網頁。</translation>
    </message>
    <message>
        <source>Download as Torrent</source>
        <translation>作為種子下載</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>影像</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音訊</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Archives</source>
        <translation>封存</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Filter by name or extension, e.g. .pdf</source>
        <translation>依名稱或副檔名過濾，例如 .pdf</translation>
    </message>
    <message>
        <source>Save Page HTML</source>
        <translation>儲存網頁 HTML</translation>
    </message>
    <message>
        <source>Choose Files from Page</source>
        <translation>從網頁選擇檔案</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Select None</source>
        <translation>全不選</translation>
    </message>
    <message>
        <source>No downloadable files were found on this page. You can still save the page or try the video extractor.</source>
        <translation>此網頁上找不到可下載的檔案。你仍可儲存網頁或嘗試影片擷取器。</translation>
    </message>
    <message>
        <source>Use Video Extractor</source>
        <translation>使用影片擷取器</translation>
    </message>
    <message>
        <source>%d of %d selected</source>
        <translation>已選取 %d 個（共 %d 個）</translation>
    </message>
    <message>
        <source>Download %d</source>
        <translation>下載 %d 個</translation>
    </message>
    <message>
        <source>Add Torrent File…</source>
        <translation>加入種子檔案…</translation>
    </message>
    <message>
        <source>Torrent Files</source>
        <translation>種子檔案</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>所有檔案</translation>
    </message>
    <message>
        <source>Only .torrent files can be dropped here. Drop web links to download them.</source>
        <translation>只能將 .torrent 檔案拖到這裡。拖入網頁連結即可下載。</translation>
    </message>
    <message>
        <source>cURL command</source>
        <translation>cURL 指令</translation>
    </message>
    <message>
        <source>Input change confirmed on %@.</source>
        <translation>%@ 已確認輸入切換。</translation>
    </message>
    <message>
        <source>Command sent. %@ has not confirmed the new input.</source>
        <translation>指令已傳送。%@ 尚未確認新的輸入。</translation>
    </message>
    <message>
        <source>Shortcut is already in use.</source>
        <translation>快速鍵已被佔用。</translation>
    </message>
    <message>
        <source>Record shortcut</source>
        <translation>錄製快速鍵</translation>
    </message>
    <message>
        <source>Use a modifier key</source>
        <translation>請使用修飾鍵</translation>
    </message>
    <message>
        <source>Press shortcut…</source>
        <translation>請按下快速鍵…</translation>
    </message>
    <message>
        <source>Recording shortcut</source>
        <translation>正在錄製快速鍵</translation>
    </message>
    <message>
        <source>The recorded window or display is no longer available. Saving the recording.</source>
        <translation>錄製的視窗或顯示器已無法使用。正在儲存錄製內容。</translation>
    </message>
    <message>
        <source>Display Settings…</source>
        <translation>顯示器設定…</translation>
    </message>
    <message>
        <source>Checking displays…</source>
        <translation>正在檢查顯示器…</translation>
    </message>
    <message>
        <source>Connect a second display</source>
        <translation>請連接第二台顯示器</translation>
    </message>
    <message>
        <source>Mirror from</source>
        <translation>鏡像來源</translation>
    </message>
    <message>
        <source>Per-display mirroring</source>
        <translation>按顯示器鏡像</translation>
    </message>
    <message>
        <source>Checking current input…</source>
        <translation>正在檢查目前輸入…</translation>
    </message>
    <message>
        <source>No reachable external monitors.</source>
        <translation>沒有可連接的外接顯示器。</translation>
    </message>
    <message>
        <source>Input switching unsupported</source>
        <translation>不支援切換輸入</translation>
    </message>
    <message>
        <source>Current input unavailable</source>
        <translation>目前輸入無法使用</translation>
    </message>
    <message>
        <source>Switch %@ to %@</source>
        <translation>將 %@ 切換到 %@</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>自訂…</translation>
    </message>
    <message>
        <source>Enter a custom input code for %@</source>
        <translation>為 %@ 輸入自訂輸入代碼</translation>
    </message>
    <message>
        <source>Display Mirroring</source>
        <translation>顯示器鏡像</translation>
    </message>
    <message>
        <source>Monitor Inputs</source>
        <translation>顯示器輸入</translation>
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
        <translation>使用獨立桌面</translation>
    </message>
    <message>
        <source>Both show the desktop from %@</source>
        <translation>兩者都顯示 %@ 的桌面</translation>
    </message>
    <message>
        <source>Own desktop</source>
        <translation>自己的桌面</translation>
    </message>
    <message>
        <source>Picture from %@</source>
        <translation>來自 %@ 的畫面</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <translation>顯示模式</translation>
    </message>
    <message>
        <source>Extend</source>
        <translation>延伸</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>鏡像</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自訂</translation>
    </message>
    <message>
        <source>No online displays found.</source>
        <translation>找不到線上的顯示器。</translation>
    </message>
    <message>
        <source>Connect a second display to set up mirroring.</source>
        <translation>連接第二台顯示器即可設定鏡像。</translation>
    </message>
    <message>
        <source>%@ each show a separate desktop.</source>
        <translation>%@各自顯示獨立的桌面。</translation>
    </message>
    <message>
        <source>Picture source</source>
        <translation>畫面來源</translation>
    </message>
    <message>
        <source>Mirrors to</source>
        <translation>鏡像到</translation>
    </message>
    <message>
        <source>Screen content</source>
        <translation>螢幕內容</translation>
    </message>
    <message>
        <source>Screen content for %@</source>
        <translation>%@ 的螢幕內容</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Dual Displays</source>
        <translation>雙顯示器</translation>
    </message>
    <message>
        <source>Enter the monitor’s input code in decimal or hexadecimal, for example 27 or 0x1B.</source>
        <translation>輸入顯示器的輸入代碼（十進位或十六進位），例如 27 或 0x1B。</translation>
    </message>
    <message>
        <source>Input code</source>
        <translation>輸入代碼</translation>
    </message>
    <message>
        <source>Switch input</source>
        <translation>切換輸入</translation>
    </message>
    <message>
        <source>This monitor reports that input switching is unsupported.</source>
        <translation>此顯示器回報不支援切換輸入。</translation>
    </message>
    <message>
        <source>Current input: %@</source>
        <translation>目前輸入：%@</translation>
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
        <translation>延遲</translation>
    </message>
    <message>
        <source>Image format</source>
        <translation>影像格式</translation>
    </message>
    <message>
        <source>Include mouse pointer</source>
        <translation>包含滑鼠指標</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解析度</translation>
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
        <translation>倒數計時</translation>
    </message>
    <message>
        <source>Show mouse pointer</source>
        <translation>顯示滑鼠指標</translation>
    </message>
    <message>
        <source>Record system audio</source>
        <translation>錄製系統音訊</translation>
    </message>
    <message>
        <source>Record microphone</source>
        <translation>錄製麥克風</translation>
    </message>
    <message>
        <source>Close preview</source>
        <translation>關閉預覽</translation>
    </message>
    <message>
        <source>Open recording</source>
        <translation>打開錄影</translation>
    </message>
    <message>
        <source>Open screenshot</source>
        <translation>打開截圖</translation>
    </message>
    <message>
        <source>System Default</source>
        <translation>系統預設</translation>
    </message>
    <message>
        <source>Device unavailable</source>
        <translation>裝置無法使用</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message>
        <source>Recent recordings</source>
        <translation>最近的錄影</translation>
    </message>
    <message>
        <source>View all</source>
        <translation>檢視全部</translation>
    </message>
    <message>
        <source>No screenshots yet</source>
        <translation>尚無截圖</translation>
    </message>
    <message>
        <source>No recordings yet</source>
        <translation>尚無錄影</translation>
    </message>
    <message>
        <source>Remove missing record</source>
        <translation>移除遺失的紀錄</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>停止錄製</translation>
    </message>
    <message>
        <source>Discard Recording</source>
        <translation>捨棄錄製</translation>
    </message>
    <message>
        <source>Resume Recording</source>
        <translation>繼續錄製</translation>
    </message>
    <message>
        <source>Pause Recording</source>
        <translation>暫停錄製</translation>
    </message>
    <message>
        <source>Discard this recording?</source>
        <translation>要捨棄這段錄製嗎？</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>區域</translation>
    </message>
    <message>
        <source>Entire Display</source>
        <translation>整個顯示器</translation>
    </message>
    <message>
        <source>%lld × %lld</source>
        <translation>%lld × %lld</translation>
    </message>
    <message>
        <source>Confirm capture settings before recording.</source>
        <translation>錄製前請確認擷取設定。</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>開始錄製</translation>
    </message>
    <message>
        <source>Capture Area</source>
        <translation>擷取區域</translation>
    </message>
    <message>
        <source>Capture Display</source>
        <translation>擷取顯示器</translation>
    </message>
    <message>
        <source>Start / Stop Recording</source>
        <translation>開始 / 停止錄製</translation>
    </message>
    <message>
        <source>Capture Window</source>
        <translation>擷取視窗</translation>
    </message>
    <message>
        <source>Pause / Resume Recording</source>
        <translation>暫停 / 繼續錄製</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Capture options</source>
        <translation>擷取選項</translation>
    </message>
    <message>
        <source>Recording options</source>
        <translation>錄製選項</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>快速鍵</translation>
    </message>
    <message>
        <source>All Brimvale accounts on this computer share this folder. Choosing another folder leaves existing files in place.</source>
        <translation>這台電腦上的所有 Brimvale 帳號共用此資料夾。選擇其他資料夾不會移動既有檔案。</translation>
    </message>
    <message>
        <source>Global shortcuts</source>
        <translation>全域快速鍵</translation>
    </message>
    <message>
        <source>Restore default shortcut</source>
        <translation>還原預設快速鍵</translation>
    </message>
    <message>
        <source>Click a shortcut, then press a key with Control, Option, or Command. Press Escape to cancel.</source>
        <translation>按一下快速鍵，然後按住 Ctrl、Alt 或 Super 再按一個鍵。按 Esc 取消。</translation>
    </message>
    <message>
        <source>Shortcut conflicts</source>
        <translation>快速鍵衝突</translation>
    </message>
    <message>
        <source>Enable DDC/CI on the external monitor to switch its video input.</source>
        <translation>在外接顯示器上啟用 DDC/CI 即可切換其視訊輸入。</translation>
    </message>
    <message>
        <source>The desktop did not share the screen.</source>
        <translation>桌面未共享螢幕。</translation>
    </message>
    <message>
        <source>The desktop could not share the screen.</source>
        <translation>桌面無法共享螢幕。</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>樣式</translation>
    </message>
    <message>
        <source>Stroke Width</source>
        <translation>線條粗細</translation>
    </message>
    <message>
        <source>Stroke Style</source>
        <translation>線條樣式</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>複製一份</translation>
    </message>
    <message>
        <source>Duplicate (⌘D)</source>
        <translation>複製一份 (Ctrl+D)</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>還原原圖</translation>
    </message>
    <message>
        <source>Annotate Screenshot</source>
        <translation>標註截圖</translation>
    </message>
    <message>
        <source>The image could not be exported. Try again.</source>
        <translation>無法輸出影像。請再試一次。</translation>
    </message>
    <message>
        <source>Could Not Save Screenshot</source>
        <translation>無法儲存截圖</translation>
    </message>
    <message>
        <source>Drag the edges to crop; drag inside to move.</source>
        <translation>拖移邊緣以裁切；在內部拖移可移動。</translation>
    </message>
    <message>
        <source>Pinch to zoom</source>
        <translation>雙指捏合或按住 Ctrl 捲動以縮放</translation>
    </message>
    <message>
        <source>Reset Crop</source>
        <translation>重設裁切</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>拷貝影像</translation>
    </message>
    <message>
        <source>Copy the edited image to the clipboard</source>
        <translation>將編輯後的影像拷貝到剪貼板</translation>
    </message>
    <message>
        <source>Save Copy</source>
        <translation>儲存副本</translation>
    </message>
    <message>
        <source>%lld × %lld px</source>
        <translation>%lld × %lld 像素</translation>
    </message>
    <message>
        <source>Edit Text</source>
        <translation>編輯文字</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>加入文字</translation>
    </message>
    <message>
        <source>Enter text</source>
        <translation>輸入文字</translation>
    </message>
    <message>
        <source>The page could not be opened.</source>
        <translation>無法開啟該頁面。</translation>
    </message>
    <message>
        <source>Click an editable text run. Scanned images and outlined letters contain no editable text.</source>
        <translation>請按一下可編輯的文字。掃描的影像和轉為外框的字母不含可編輯的文字。</translation>
    </message>
    <message>
        <source>The text could not be replaced.</source>
        <translation>無法取代該文字。</translation>
    </message>
    <message>
        <source>Signature Pad</source>
        <translation>簽名板</translation>
    </message>
    <message>
        <source>Draw your signature with the mouse or trackpad.</source>
        <translation>用滑鼠或觸控板畫出你的簽名。</translation>
    </message>
    <message>
        <source>Use Signature</source>
        <translation>使用簽名</translation>
    </message>
    <message>
        <source>Delete Annotation</source>
        <translation>刪除註解</translation>
    </message>
    <message>
        <source>Could not write the environment file: %@</source>
        <translation>無法寫入環境變數檔案：%@</translation>
    </message>
    <message>
        <source>Names that start with “-” are refused.</source>
        <translation>以「-」開頭的名稱會被拒絕。</translation>
    </message>
    <message>
        <source>Could not check the container system.</source>
        <translation>無法檢查容器系統。</translation>
    </message>
    <message>
        <source>The container command failed.</source>
        <translation>容器命令失敗。</translation>
    </message>
    <message>
        <source>Could not read the container list.</source>
        <translation>無法讀取容器列表。</translation>
    </message>
    <message>
        <source>Could not read the image list.</source>
        <translation>無法讀取映像檔列表。</translation>
    </message>
    <message>
        <source>Could not start the container system.</source>
        <translation>無法啟動容器系統。</translation>
    </message>
    <message>
        <source>Could not stop the container system.</source>
        <translation>無法停止容器系統。</translation>
    </message>
    <message>
        <source>Could not start the container.</source>
        <translation>無法啟動容器。</translation>
    </message>
    <message>
        <source>Could not stop the container.</source>
        <translation>無法停止容器。</translation>
    </message>
    <message>
        <source>Could not delete the container.</source>
        <translation>無法刪除容器。</translation>
    </message>
    <message>
        <source>Could not remove stopped containers.</source>
        <translation>無法移除已停止的容器。</translation>
    </message>
    <message>
        <source>Could not delete the image.</source>
        <translation>無法刪除映像檔。</translation>
    </message>
    <message>
        <source>Could not restart the container.</source>
        <translation>無法重新啟動容器。</translation>
    </message>
    <message>
        <source>It was deleted when it stopped because it was started with “Delete the container when it stops”.</source>
        <translation>它以「容器停止時將其刪除」啟動，因此停止時已被刪除。</translation>
    </message>
    <message>
        <source>Could not pull the image.</source>
        <translation>無法拉取映像檔。</translation>
    </message>
    <message>
        <source>Pulled %@.</source>
        <translation>已拉取 %@。</translation>
    </message>
    <message>
        <source>Started %@.</source>
        <translation>已啟動 %@。</translation>
    </message>
    <message>
        <source>Container started.</source>
        <translation>容器已啟動。</translation>
    </message>
    <message>
        <source>Enter an image to run.</source>
        <translation>請輸入要執行的映像檔。</translation>
    </message>
    <message>
        <source>Image names use lowercase letters, digits and separators, with an optional :tag or @digest.</source>
        <translation>映像檔名稱由小寫字母、數字和分隔符組成，可帶 :標籤 或 @摘要。</translation>
    </message>
    <message>
        <source>Names use letters, digits, periods, underscores and hyphens, start with a letter or digit, and are at most 63 characters.</source>
        <translation>名稱由字母、數字、句點、底線和連字號組成，以字母或數字開頭，最多 63 個字元。</translation>
    </message>
    <message>
        <source>A container with this name already exists.</source>
        <translation>已存在同名容器。</translation>
    </message>
    <message>
        <source>Publish ports as host:container, such as 8080:80 or 127.0.0.1:5432:5432/tcp.</source>
        <translation>連接埠寫作 主機:容器，例如 8080:80 或 127.0.0.1:5432:5432/tcp。</translation>
    </message>
    <message>
        <source>Set variables as NAME=value.</source>
        <translation>變數寫作 名稱=值。</translation>
    </message>
    <message>
        <source>Mount folders as host-folder:/container-path, such as ~/Projects/app:/app.</source>
        <translation>掛載寫作 主機資料夾:/容器路徑，例如 ~/Projects/app:/app。</translation>
    </message>
    <message>
        <source>CPUs must be a whole number of at least 1.</source>
        <translation>CPU 數必須是至少為 1 的整數。</translation>
    </message>
    <message>
        <source>Memory is a number with an optional K, M, G or T suffix, such as 512M or 2G.</source>
        <translation>記憶體為數字，可帶 K、M、G 或 T 後綴，例如 512M 或 2G。</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>執行中</translation>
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
        <translation>映像檔</translation>
    </message>
    <message>
        <source>Loading containers…</source>
        <translation>正在載入容器…</translation>
    </message>
    <message>
        <source>Loading images…</source>
        <translation>正在載入映像檔…</translation>
    </message>
    <message>
        <source>Could not load containers</source>
        <translation>無法載入容器</translation>
    </message>
    <message>
        <source>Could not load images</source>
        <translation>無法載入映像檔</translation>
    </message>
    <message>
        <source>Refresh to try again.</source>
        <translation>請重新整理後再試。</translation>
    </message>
    <message>
        <source>No containers yet</source>
        <translation>還沒有容器</translation>
    </message>
    <message>
        <source>No matching containers</source>
        <translation>沒有符合的容器</translation>
    </message>
    <message>
        <source>Run a container from an image. Missing images are pulled first.</source>
        <translation>從映像檔執行容器。缺少的映像檔會先被拉取。</translation>
    </message>
    <message>
        <source>No images yet</source>
        <translation>還沒有映像檔</translation>
    </message>
    <message>
        <source>No matching images</source>
        <translation>沒有符合的映像檔</translation>
    </message>
    <message>
        <source>Pull an image such as nginx:latest or alpine to get started.</source>
        <translation>拉取一個映像檔開始使用，例如 nginx:latest 或 alpine。</translation>
    </message>
    <message>
        <source>Stop System</source>
        <translation>停止系統</translation>
    </message>
    <message>
        <source>Stop and Delete</source>
        <translation>停止並刪除</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>映像檔</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>連接埠</translation>
    </message>
    <message>
        <source>Volumes</source>
        <translation>磁碟區</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>資源</translation>
    </message>
    <message>
        <source>nginx:latest</source>
        <translation>nginx:latest</translation>
    </message>
    <message>
        <source>Optional; a name is generated</source>
        <translation>可選；會自動產生名稱</translation>
    </message>
    <message>
        <source>Optional; the image&apos;s default command</source>
        <translation>可選；使用映像檔的預設命令</translation>
    </message>
    <message>
        <source>CPUs</source>
        <translation>CPU 數</translation>
    </message>
    <message>
        <source>Memory, such as 2G</source>
        <translation>記憶體，例如 2G</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>啟動</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>日誌</translation>
    </message>
    <message>
        <source>Copy Logs</source>
        <translation>拷貝日誌</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新載入</translation>
    </message>
    <message>
        <source>Run Container</source>
        <translation>執行容器</translation>
    </message>
    <message>
        <source>Run Container…</source>
        <translation>執行容器…</translation>
    </message>
    <message>
        <source>Could not run the container tool: %@</source>
        <translation>無法執行容器工具：%@</translation>
    </message>
    <message>
        <source>The container tool did not answer in time.</source>
        <translation>容器工具未及時回應。</translation>
    </message>
    <message>
        <source>Container ID</source>
        <translation>容器 ID</translation>
    </message>
    <message>
        <source>Working directory</source>
        <translation>工作目錄</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>平台</translation>
    </message>
    <message>
        <source>When stopped</source>
        <translation>停止時</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>記憶體</translation>
    </message>
    <message>
        <source>Mounts</source>
        <translation>掛載</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>建立時間</translation>
    </message>
    <message>
        <source>Search containers</source>
        <translation>搜尋容器</translation>
    </message>
    <message>
        <source>Image to pull, such as nginx:latest</source>
        <translation>要拉取的映像檔，例如 nginx:latest</translation>
    </message>
    <message>
        <source>Search images</source>
        <translation>搜尋映像檔</translation>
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
        <translation>跟隨</translation>
    </message>
    <message>
        <source>Boot log</source>
        <translation>開機日誌</translation>
    </message>
    <message>
        <source>Last %d lines</source>
        <translation>最後 %d 行</translation>
    </message>
    <message>
        <source>Following</source>
        <translation>正在跟隨</translation>
    </message>
    <message>
        <source>Waiting for output…</source>
        <translation>正在等待輸出…</translation>
    </message>
    <message>
        <source>No output.</source>
        <translation>沒有輸出。</translation>
    </message>
    <message>
        <source>Container logs</source>
        <translation>容器日誌</translation>
    </message>
    <message>
        <source>Run and manage Linux containers with Apple&apos;s container tool.</source>
        <translation>使用 Podman 執行和管理 Linux 容器。</translation>
    </message>
    <message>
        <source>Delete container %@?</source>
        <translation>刪除容器 %@？</translation>
    </message>
    <message>
        <source>The container is running and will be stopped first. This can&apos;t be undone.</source>
        <translation>容器正在執行，將先被停止。此操作無法復原。</translation>
    </message>
    <message>
        <source>This can&apos;t be undone.</source>
        <translation>此操作無法復原。</translation>
    </message>
    <message>
        <source>Delete image %@?</source>
        <translation>刪除映像檔 %@？</translation>
    </message>
    <message>
        <source>Containers that use this image must be deleted first. This can&apos;t be undone.</source>
        <translation>必須先刪除使用此映像檔的容器。此操作無法復原。</translation>
    </message>
    <message>
        <source>Remove stopped containers?</source>
        <translation>移除已停止的容器？</translation>
    </message>
    <message>
        <source>Stopped containers to delete: %d. This can&apos;t be undone.</source>
        <translation>將刪除已停止的容器：%d 個。此操作無法復原。</translation>
    </message>
    <message>
        <source>Stop the container system?</source>
        <translation>停止容器系統？</translation>
    </message>
    <message>
        <source>Running containers will be stopped: %d.</source>
        <translation>將停止正在執行的容器：%d 個。</translation>
    </message>
    <message>
        <source>Any running containers will be stopped.</source>
        <translation>所有正在執行的容器都將被停止。</translation>
    </message>
    <message>
        <source>Stop and delete %@?</source>
        <translation>停止並刪除 %@？</translation>
    </message>
    <message>
        <source>It was started with “Delete the container when it stops”, so stopping it also deletes it and its files. This can&apos;t be undone.</source>
        <translation>它以「容器停止時將其刪除」啟動，停止它也會刪除它及其檔案。此操作無法復原。</translation>
    </message>
    <message>
        <source>Restart %@?</source>
        <translation>重新啟動 %@？</translation>
    </message>
    <message>
        <source>Brimvale couldn&apos;t check whether this container is deleted when it stops. If it was started with “Delete the container when it stops”, restarting deletes it and its files.</source>
        <translation>Brimvale 無法確認此容器停止時是否會被刪除。如果它以「容器停止時將其刪除」啟動，重新啟動會刪除它及其檔案。</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>正在處理</translation>
    </message>
    <message>
        <source>Deleted when stopped</source>
        <translation>停止時刪除</translation>
    </message>
    <message>
        <source>CPU %@</source>
        <translation>CPU %@</translation>
    </message>
    <message>
        <source>Created %@</source>
        <translation>建立於 %@</translation>
    </message>
    <message>
        <source>Show Logs</source>
        <translation>顯示日誌</translation>
    </message>
    <message>
        <source>Open %@</source>
        <translation>打開 %@</translation>
    </message>
    <message>
        <source>Copy Container ID</source>
        <translation>拷貝容器 ID</translation>
    </message>
    <message>
        <source>Copy Shell Command</source>
        <translation>拷貝 Shell 命令</translation>
    </message>
    <message>
        <source>Run Another from This Image…</source>
        <translation>用此映像檔再執行一個…</translation>
    </message>
    <message>
        <source>Copy Image Name</source>
        <translation>拷貝映像檔名稱</translation>
    </message>
    <message>
        <source>Copy Digest</source>
        <translation>拷貝摘要</translation>
    </message>
    <message>
        <source>One entry per line.</source>
        <translation>每行一項。</translation>
    </message>
    <message>
        <source>Local Images</source>
        <translation>本機映像檔</translation>
    </message>
    <message>
        <source>Delete the container when it stops</source>
        <translation>容器停止時將其刪除</translation>
    </message>
    <message>
        <source>One entry per line. Images that are not on this Mac are pulled first.</source>
        <translation>每行一項。本電腦上沒有的映像檔會先被拉取。</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>執行</translation>
    </message>
    <message>
        <source>Could not run the container.</source>
        <translation>無法執行容器。</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>正在檢查…</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>未安裝</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>正在停止…</translation>
    </message>
    <message>
        <source>Checking for Apple container…</source>
        <translation>正在尋找 Podman…</translation>
    </message>
    <message>
        <source>Apple container is not installed</source>
        <translation>未安裝 Podman</translation>
    </message>
    <message>
        <source>Container Manager uses Apple&apos;s open-source container tool, which runs each Linux container in its own lightweight virtual machine. Install it with Homebrew or Apple&apos;s signed installer, then check again.</source>
        <translation>容器管理器使用 Podman，它無需背景服務即可執行 Linux 容器。請用套件管理器安裝後再檢查一次。</translation>
    </message>
    <message>
        <source>brew install container</source>
        <translation>sudo apt install podman</translation>
    </message>
    <message>
        <source>Download Installer…</source>
        <translation>安裝指南…</translation>
    </message>
    <message>
        <source>The container system is not running</source>
        <translation>容器系統未執行</translation>
    </message>
    <message>
        <source>Start it to see, run and manage containers. The first start downloads Apple&apos;s default Linux kernel.</source>
        <translation>啟動後即可查看、執行和管理容器。</translation>
    </message>
    <message>
        <source>Start Container System</source>
        <translation>啟動容器系統</translation>
    </message>
    <message>
        <source>containers.system.starting</source>
        <translation>正在啟動…</translation>
    </message>
    <message>
        <source>Allow Brimvale in Input Monitoring and Accessibility, then try again.</source>
        <translation>Brimvale 只能在具有 XInput 與 XFixes 延伸功能的 X11 桌面上讀取鍵盤與指標。請登入 X11 工作階段後再試一次。</translation>
    </message>
    <message>
        <source>Control returned to this Mac because macOS paused input capture.</source>
        <translation>桌面停止傳遞輸入，控制已返回這台電腦。</translation>
    </message>
    <message>
        <source>Close the local password field or turn off Secure Keyboard Entry, then try the shortcut again.</source>
        <translation>另一個程式正獨佔鍵盤（例如密碼提示或鎖定畫面）。請關閉它後再試一次快速鍵。</translation>
    </message>
    <message>
        <source>Waiting for this Mac’s display layout.</source>
        <translation>正在等待這台電腦的顯示器配置。</translation>
    </message>
    <message>
        <source>The selected display is unavailable on the other Mac.</source>
        <translation>另一台電腦上沒有所選的顯示器。</translation>
    </message>
    <message>
        <source>This Mac · Main display</source>
        <translation>這台電腦 · 主顯示器</translation>
    </message>
    <message>
        <source>Other Mac · Main display</source>
        <translation>另一台電腦 · 主顯示器</translation>
    </message>
    <message>
        <source>Other Mac · Display %d</source>
        <translation>另一台電腦 · 顯示器 %d</translation>
    </message>
    <message>
        <source>This Mac does not support Bluetooth LE sharing.</source>
        <translation>這台電腦不支援藍牙 LE 共享。</translation>
    </message>
    <message>
        <source>Turn on Bluetooth on both Macs, then try again.</source>
        <translation>請在兩台電腦上開啟藍牙，然後再試一次。</translation>
    </message>
    <message>
        <source>Could not verify the Bluetooth connection. Accept any macOS Bluetooth pairing prompt on both Macs and try again.</source>
        <translation>無法驗證藍牙連線。請在兩台電腦上接受藍牙配對提示後再試一次。</translation>
    </message>
    <message>
        <source>The other Mac is no longer sharing over Bluetooth.</source>
        <translation>另一台電腦已不再透過藍牙共享。</translation>
    </message>
    <message>
        <source>Could not open the Bluetooth input channel. Update Brimvale on both Macs and try again.</source>
        <translation>無法開啟藍牙輸入通道。請在兩台電腦上更新 Brimvale 後再試一次。</translation>
    </message>
    <message>
        <source>Main display</source>
        <translation>主顯示器</translation>
    </message>
    <message>
        <source>Pointer here</source>
        <translation>指標在此</translation>
    </message>
    <message>
        <source>Press shortcut… Esc to cancel</source>
        <translation>請按快速鍵… 按 Esc 取消</translation>
    </message>
    <message>
        <source>Use modifiers or an F-key</source>
        <translation>請使用輔助鍵或 F 鍵</translation>
    </message>
    <message>
        <source>Already used for another display</source>
        <translation>已用於另一個顯示器</translation>
    </message>
    <message>
        <source>Switching Settings</source>
        <translation>切換設定</translation>
    </message>
    <message>
        <source>Other Mac position</source>
        <translation>另一台電腦的位置</translation>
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
        <translation>%@（離線）</translation>
    </message>
    <message>
        <source>Set shortcut…</source>
        <translation>設定快速鍵…</translation>
    </message>
    <message>
        <source>Click to record a shortcut for this screen center.</source>
        <translation>按一下以錄製將指標移到此螢幕中央的快速鍵。</translation>
    </message>
    <message>
        <source>Record shortcut for %@</source>
        <translation>為「%@」錄製快速鍵</translation>
    </message>
    <message>
        <source>The document changed. Select the text again.</source>
        <translation>文件已變更。請重新選取文字。</translation>
    </message>
    <message>
        <source>This text is part of a clipping path. Choose characters supported by its original font.</source>
        <translation>此文字屬於剪裁路徑。請選擇其原始字體支援的字元。</translation>
    </message>
    <message>
        <source>Microphone unavailable</source>
        <translation>麥克風無法使用</translation>
    </message>
    <message>
        <source>Allow microphone access or continue recording without a microphone.</source>
        <translation>請允許取用麥克風，或在不使用麥克風的情況下繼續錄製。</translation>
    </message>
    <message>
        <source>Continue Without Microphone</source>
        <translation>不使用麥克風繼續</translation>
    </message>
    <message>
        <source>The recording is kept in recovery storage. Use Save As to choose another folder.</source>
        <translation>錄製內容已保留在復原儲存空間中。請使用「另存新檔」選擇其他檔案夾。</translation>
    </message>
    <message>
        <source>Open capture</source>
        <translation>打開擷取內容</translation>
    </message>
    <message>
        <source>Copy capture</source>
        <translation>拷貝擷取內容</translation>
    </message>
    <message>
        <source>Annotate capture</source>
        <translation>標註擷取內容</translation>
    </message>
    <message>
        <source>Capture actions</source>
        <translation>擷取內容動作</translation>
    </message>
    <message>
        <source>File unavailable</source>
        <translation>檔案無法使用</translation>
    </message>
    <message>
        <source>Recent captures</source>
        <translation>最近的擷取內容</translation>
    </message>
    <message>
        <source>Your saved captures will appear here.</source>
        <translation>你儲存的擷取內容會顯示在這裡。</translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>顯示更多</translation>
    </message>
    <message>
        <source>Notes, documents, spreadsheets, presentations, PDFs, mind maps and whiteboards.</source>
        <translation>筆記、文件、試算表、簡報、PDF、心智圖和白板。</translation>
    </message>
    <message>
        <source>Search utilities</source>
        <translation>搜尋工具</translation>
    </message>
    <message>
        <source>Search Office</source>
        <translation>搜尋辦公工具</translation>
    </message>
    <message>
        <source>Office tools run on this Mac.</source>
        <translation>辦公工具在這台電腦上執行。</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>沒有「%1」的結果</translation>
    </message>
    <message>
        <source>Dismiss message</source>
        <translation>關閉訊息</translation>
    </message>
    <message>
        <source>Edit and export Word documents (.docx).</source>
        <translation>編輯並輸出 Word 文件（.docx）。</translation>
    </message>
    <message>
        <source>Edit and export Excel workbooks (.xlsx).</source>
        <translation>編輯並輸出 Excel 活頁簿（.xlsx）。</translation>
    </message>
    <message>
        <source>Edit and export PowerPoint presentations (.pptx).</source>
        <translation>編輯並輸出 PowerPoint 簡報（.pptx）。</translation>
    </message>
    <message>
        <source>Brainstorm and organize ideas. Opens and exports XMind, FreeMind, OPML and Markdown.</source>
        <translation>腦力激盪並整理想法。可打開和輸出 XMind、FreeMind、OPML 和 Markdown。</translation>
    </message>
    <message>
        <source>Sketch, diagram and arrange images on an infinite canvas.</source>
        <translation>在無限畫布上繪製草圖、圖表並排列影像。</translation>
    </message>
    <message>
        <source>Write and organize Markdown notes on this computer.</source>
        <translation>在這台電腦上撰寫和整理 Markdown 筆記。</translation>
    </message>
    <message>
        <source>Capture a region, window, or entire screen.</source>
        <translation>擷取區域、視窗或整個螢幕。</translation>
    </message>
    <message>
        <source>Record your screen with audio.</source>
        <translation>錄製螢幕和聲音。</translation>
    </message>
    <message>
        <source>Set up display mirroring and switch monitor inputs.</source>
        <translation>設定顯示器鏡像輸出並切換顯示器輸入來源。</translation>
    </message>
    <message>
        <source>Share a keyboard and mouse between two Macs over Bluetooth.</source>
        <translation>透過藍牙在兩台電腦之間共享鍵盤和滑鼠。</translation>
    </message>
    <message>
        <source>Translate text between languages.</source>
        <translation>在不同語言之間翻譯文字。</translation>
    </message>
    <message>
        <source>Compress files and extract archives on this Mac.</source>
        <translation>在這台電腦上壓縮檔案和解壓縮封存檔。</translation>
    </message>
    <message>
        <source>Send and inspect HTTP, GraphQL, gRPC and WebSocket requests.</source>
        <translation>傳送並檢查 HTTP、GraphQL、gRPC 和 WebSocket 請求。</translation>
    </message>
    <message>
        <source>Scan disk usage and review files by category.</source>
        <translation>掃描磁碟用量並依類別檢視檔案。</translation>
    </message>
    <message>
        <source>Microphone device</source>
        <translation>麥克風裝置</translation>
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
        <translation>原生</translation>
    </message>
    <message>
        <source>Record area</source>
        <translation>錄製區域</translation>
    </message>
    <message>
        <source>Drag to select</source>
        <translation>拖移以選擇</translation>
    </message>
    <message>
        <source>Record window</source>
        <translation>錄製視窗</translation>
    </message>
    <message>
        <source>Click a window</source>
        <translation>按一下視窗</translation>
    </message>
    <message>
        <source>Record display</source>
        <translation>錄製顯示器</translation>
    </message>
    <message>
        <source>Recording time</source>
        <translation>錄製時間</translation>
    </message>
    <message>
        <source>Recording actions</source>
        <translation>錄製動作</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄製</translation>
    </message>
    <message>
        <source>Choose a recording type.</source>
        <translation>選擇錄製類型。</translation>
    </message>
    <message>
        <source>Starting in </source>
        <translation>即將開始：</translation>
    </message>
    <message>
        <source>Saving recording…</source>
        <translation>正在儲存錄製內容…</translation>
    </message>
    <message>
        <source>Preparing recording…</source>
        <translation>正在準備錄製…</translation>
    </message>
    <message>
        <source>Preparing capture…</source>
        <translation>正在準備擷取…</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>正在錄製</translation>
    </message>
    <message>
        <source>Stop &amp; Save</source>
        <translation>停止並儲存</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>指標</translation>
    </message>
    <message>
        <source>Capture area</source>
        <translation>擷取區域</translation>
    </message>
    <message>
        <source>Capture window</source>
        <translation>擷取視窗</translation>
    </message>
    <message>
        <source>Capture display</source>
        <translation>擷取顯示器</translation>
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
        <translation>選擇擷取類型。</translation>
    </message>
    <message>
        <source>Saves automatically and copies to clipboard.</source>
        <translation>自動儲存並拷貝到剪貼簿。</translation>
    </message>
    <message>
        <source>Privacy Screen is on. The Mac’s displays are covered.</source>
        <translation>隱私螢幕已開啟。遠端電腦的顯示器已被遮蓋。</translation>
    </message>
    <message>
        <source>macOS could not create a virtual display at this size. Choose another resolution.</source>
        <translation>顯示伺服器無法以此尺寸建立虛擬顯示器。請選擇其他解析度。</translation>
    </message>
    <message>
        <source>Could not read the window list. Grant Screen Recording on the Mac and refresh.</source>
        <translation>無法讀取視窗列表。請確認遠端電腦的桌面上有視窗管理員在執行，然後重新整理。</translation>
    </message>
    <message>
        <source>Exit fullscreen for this window on the Mac before starting control.</source>
        <translation>開始控制前，請在遠端電腦上結束此視窗的全螢幕。</translation>
    </message>
    <message>
        <source>Choose an app or window</source>
        <translation>選擇 App 或視窗</translation>
    </message>
    <message>
        <source>macOS display configuration took too long. Virtual display setup stopped. Try again later.</source>
        <translation>顯示伺服器設定顯示器的時間過長。虛擬顯示器設定已停止。請稍後再試。</translation>
    </message>
    <message>
        <source>macOS is still removing previous virtual screens. Wait a moment before trying again.</source>
        <translation>顯示伺服器仍在移除先前的虛擬螢幕。請稍候再試。</translation>
    </message>
    <message>
        <source>Choose a supported image no larger than 3 MB.</source>
        <translation>請選擇不超過 3 MB 的支援圖片。</translation>
    </message>
    <message>
        <source>Too many feedback submissions. Please try again later.</source>
        <translation>回饋提交次數過多，請稍後再試。</translation>
    </message>
    <message>
        <source>We couldn’t confirm whether your feedback was submitted.</source>
        <translation>無法確認你的回饋是否已提交。</translation>
    </message>
    <message>
        <source>Could not rename this device. Please try again.</source>
        <translation>無法重新命名此裝置，請再試一次。</translation>
    </message>
    <message>
        <source>Open Brimvale</source>
        <translation>打開 Brimvale</translation>
    </message>
    <message>
        <source>Retry Keep awake</source>
        <translation>重試保持喚醒</translation>
    </message>
    <message>
        <source>Open remote window</source>
        <translation>打開遠端視窗</translation>
    </message>
    <message>
        <source>Open connected computer</source>
        <translation>打開已連線的電腦</translation>
    </message>
    <message>
        <source>Disconnect remote computer</source>
        <translation>中斷遠端電腦連線</translation>
    </message>
    <message>
        <source>Quit Brimvale</source>
        <translation>結束 Brimvale</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>關閉視窗</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Files…</source>
        <translation>檔案…</translation>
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
        <translation>此系統不允許容器執行環境設定容器的資源限制。請在 containers.conf 的 [containers] 下加入 default_ulimits = []。</translation>
    </message>
    <message>
        <source>The container runtime cannot use control groups on this system. Set cgroup_manager = &quot;cgroupfs&quot; under [engine] in containers.conf, and leave CPUs and memory empty.</source>
        <translation>容器執行環境無法在此系統上使用控制群組。請在 containers.conf 的 [engine] 下設定 cgroup_manager = &quot;cgroupfs&quot;，並將 CPU 和記憶體留空。</translation>
    </message>
    <message>
        <source>Podman&apos;s storage does not work on this system. Set driver = &quot;vfs&quot; under [storage] in storage.conf, then run podman system reset, which removes images and containers.</source>
        <translation>Podman 的儲存空間在此系統上無法運作。請在 storage.conf 的 [storage] 下設定 driver = &quot;vfs&quot;，然後執行 podman system reset（這會刪除映像檔和容器）。</translation>
    </message>
    <message>
        <source>The disk is no longer connected.</source>
        <translation>該磁碟已不再連接。</translation>
    </message>
    <message>
        <source>Built-in Display (%@)</source>
        <translation>內建顯示器（%@）</translation>
    </message>
    <message>
        <source>HDMI Display (%@)</source>
        <translation>HDMI 顯示器（%@）</translation>
    </message>
    <message>
        <source>DisplayPort Display (%@)</source>
        <translation>DisplayPort 顯示器（%@）</translation>
    </message>
    <message>
        <source>DVI Display (%@)</source>
        <translation>DVI 顯示器（%@）</translation>
    </message>
    <message>
        <source>VGA Display (%@)</source>
        <translation>VGA 顯示器（%@）</translation>
    </message>
    <message>
        <source>Virtual Display (%@)</source>
        <translation>虛擬顯示器（%@）</translation>
    </message>
    <message>
        <source>Display Output (%@)</source>
        <translation>顯示器（%@）</translation>
    </message>
    <message>
        <source>The i2c-dev kernel module is not loaded. Load it with “sudo modprobe i2c-dev”, then refresh.</source>
        <translation>未載入 i2c-dev 核心模組。請用「sudo modprobe i2c-dev」載入，然後重新整理。</translation>
    </message>
    <message>
        <source>This account may not use the monitors’ I2C devices. Add it to the i2c group with “sudo usermod -aG i2c $USER”, then sign in again.</source>
        <translation>此帳號無權使用顯示器的 I2C 裝置。請用「sudo usermod -aG i2c $USER」將其加入 i2c 群組，然後重新登入。</translation>
    </message>
    <message>
        <source>Mirroring copies one display output to another. Displays that share one output, as the capture tools may list them, cannot mirror each other.</source>
        <translation>鏡像會把一個顯示輸出複製到另一個。共用同一輸出的顯示器（擷取工具可能會分別列出）不能互相鏡像。</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to delete its files.</source>
        <translation>請更新遠端電腦上的 Brimvale 以刪除其檔案。</translation>
    </message>
    <message>
        <source>Could not show “%@” in a file manager.</source>
        <translation>無法在檔案管理器中顯示「%@」。</translation>
    </message>
    <message>
        <source>No file manager answered, and the folder could not be opened. Install a file manager, or open %@ yourself.</source>
        <translation>沒有檔案管理器回應，也無法打開該資料夾。請安裝檔案管理器，或自行打開 %@。</translation>
    </message>
    <message>
        <source>The request timed out. Refresh the repository to confirm the result.</source>
        <translation>請求逾時。請重新整理儲存庫以確認結果。</translation>
    </message>
    <message>
        <source>The remote computer disconnected. Reconnect and refresh to confirm the operation result.</source>
        <translation>遠端電腦已中斷連線。請重新連線並重新整理以確認操作結果。</translation>
    </message>
    <message>
        <source>Enter a valid Git repository URL.</source>
        <translation>請輸入有效的 Git 儲存庫 URL。</translation>
    </message>
    <message>
        <source>Use an HTTPS or SSH Git URL, such as git@github.com:owner/repository.git.</source>
        <translation>請使用 HTTPS 或 SSH Git URL，例如 git@github.com:owner/repository.git。</translation>
    </message>
    <message>
        <source>Enter a folder name without slashes, colons, or control characters.</source>
        <translation>請輸入不含斜線、冒號或控制字元的資料夾名稱。</translation>
    </message>
    <message>
        <source>Enter a commit message (up to 16 KB).</source>
        <translation>請輸入提交訊息（最多 16 KB）。</translation>
    </message>
    <message>
        <source>The Git operation failed.</source>
        <translation>Git 操作失敗。</translation>
    </message>
    <message>
        <source>The repository output is too large. Use an external Git tool, then try again.</source>
        <translation>儲存庫輸出過大。請使用外部 Git 工具，然後再試一次。</translation>
    </message>
    <message>
        <source>The remote session ended. Reconnect and refresh.</source>
        <translation>遠端工作階段已結束。請重新連線並重新整理。</translation>
    </message>
    <message>
        <source>The review was cancelled.</source>
        <translation>檢查已取消。</translation>
    </message>
    <message>
        <source>Git was not found. Install git.</source>
        <translation>找不到 Git。請安裝 git。</translation>
    </message>
    <message>
        <source>Git authentication cancelled.</source>
        <translation>Git 身分驗證已取消。</translation>
    </message>
    <message>
        <source>The Git operation timed out. Refresh to confirm the result. Network operations require working SSH keys or credentials.</source>
        <translation>Git 操作逾時。請重新整理以確認結果。網路操作需要可用的 SSH 金鑰或憑證。</translation>
    </message>
    <message>
        <source>This computer does not accept new repositories from remote computers.</source>
        <translation>此電腦不接受來自遠端電腦的新儲存庫。</translation>
    </message>
    <message>
        <source>Choose a folder on this computer.</source>
        <translation>請選擇此電腦上的資料夾。</translation>
    </message>
    <message>
        <source>Choose a folder in the home folder of this computer.</source>
        <translation>請選擇此電腦個人資料夾中的資料夾。</translation>
    </message>
    <message>
        <source>Showing the first 200 folders. Enter a full path to open another folder.</source>
        <translation>僅顯示前 200 個資料夾。輸入完整路徑可打開其他資料夾。</translation>
    </message>
    <message>
        <source>Choose a repository folder.</source>
        <translation>請選擇儲存庫資料夾。</translation>
    </message>
    <message>
        <source>Choose a parent folder for the repository.</source>
        <translation>請為儲存庫選擇上層資料夾。</translation>
    </message>
    <message>
        <source>The parent folder does not exist. Choose another folder.</source>
        <translation>上層資料夾不存在。請選擇其他資料夾。</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to clone repositories.</source>
        <translation>請更新遠端電腦上的 Brimvale 以複製儲存庫。</translation>
    </message>
    <message>
        <source>Select a file to view changes</source>
        <translation>選擇檔案以檢視變更</translation>
    </message>
    <message>
        <source>Loading changes…</source>
        <translation>正在載入變更…</translation>
    </message>
    <message>
        <source>Working tree clean. No uncommitted changes.</source>
        <translation>工作區乾淨，沒有未提交的變更。</translation>
    </message>
    <message>
        <source>The remote computer disconnected.</source>
        <translation>遠端電腦已中斷連線。</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to delete unmerged branches.</source>
        <translation>請更新遠端電腦上的 Brimvale 以刪除未合併的分支。</translation>
    </message>
    <message>
        <source>Keep this device</source>
        <translation>保留此裝置的版本</translation>
    </message>
    <message>
        <source>Shared clipboard is empty.</source>
        <translation>共享剪貼簿是空的。</translation>
    </message>
    <message>
        <source>Saved locally</source>
        <translation>已儲存在本機</translation>
    </message>
    <message>
        <source>Update the other device</source>
        <translation>請更新另一台裝置</translation>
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
        <translation>同步失敗</translation>
    </message>
    <message>
        <source>%@ Turn off System audio to record without sound.</source>
        <translation>%@ 關閉「系統音訊」即可錄製無聲影片。</translation>
    </message>
    <message>
        <source>Screenshot Area</source>
        <translation>擷取區域</translation>
    </message>
    <message>
        <source>Screenshot Window</source>
        <translation>擷取視窗</translation>
    </message>
    <message>
        <source>Screenshot Display</source>
        <translation>擷取顯示器</translation>
    </message>
    <message>
        <source>Disconnect Bluetooth Sharing</source>
        <translation>中斷藍牙共享</translation>
    </message>
    <message>
        <source>Utility Settings…</source>
        <translation>工具設定…</translation>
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
        <translation>擷取預覽</translation>
    </message>
    <message>
        <source>Recording Controls</source>
        <translation>錄製控制</translation>
    </message>
    <message>
        <source>Recording Countdown</source>
        <translation>錄製倒數</translation>
    </message>
    <message>
        <source>No Brimvale tool opens “%@”. Brimvale opens PDFs, office documents, mind maps, whiteboards, Markdown notes and archives.</source>
        <translation>Brimvale 沒有能打開「%@」的工具。Brimvale 可以打開 PDF、辦公文件、心智圖、白板、Markdown 筆記和壓縮檔。</translation>
    </message>
    <message>
        <source>No Brimvale tool opens these files: %@. Brimvale opens PDFs, office documents, mind maps, whiteboards, Markdown notes and archives.</source>
        <translation>Brimvale 沒有能打開這些檔案的工具：%@。Brimvale 可以打開 PDF、辦公文件、心智圖、白板、Markdown 筆記和壓縮檔。</translation>
    </message>
    <message>
        <source>Environments hold variables such as base URLs and tokens.</source>
        <translation>環境中儲存基礎 URL 和權杖等變數。</translation>
    </message>
    <message>
        <source>Add Environment</source>
        <translation>新增環境</translation>
    </message>
    <message>
        <source>Use This Environment</source>
        <translation>使用此環境</translation>
    </message>
    <message>
        <source>Add Variable</source>
        <translation>新增變數</translation>
    </message>
    <message>
        <source>Some variables aren&apos;t defined in the active environment.</source>
        <translation>有些變數未在目前環境中定義。</translation>
    </message>
    <message>
        <source>This request uses variables, but no environment is selected.</source>
        <translation>此請求使用了變數，但未選擇環境。</translation>
    </message>
    <message>
        <source>REST and other HTTP APIs</source>
        <translation>REST 及其他 HTTP API</translation>
    </message>
    <message>
        <source>Queries, mutations and schema</source>
        <translation>查詢、變更和結構描述</translation>
    </message>
    <message>
        <source>Unary and streaming calls</source>
        <translation>一元呼叫和串流呼叫</translation>
    </message>
    <message>
        <source>Live messages over ws and wss</source>
        <translation>透過 ws 和 wss 的即時訊息</translation>
    </message>
    <message>
        <source>Choose Links from Page</source>
        <translation>從頁面中選擇連結</translation>
    </message>
    <message>
        <source>No downloads yet</source>
        <translation>還沒有下載</translation>
    </message>
    <message>
        <source>Shell %lld</source>
        <translation>終端 %lld</translation>
    </message>
    <message>
        <source>Close Pane</source>
        <translation>關閉窗格</translation>
    </message>
    <message>
        <source>Restart Shell</source>
        <translation>重新啟動 Shell</translation>
    </message>
    <message>
        <source>Shell exited with code %d.</source>
        <translation>Shell 已結束，結束代碼 %d。</translation>
    </message>
    <message>
        <source>The server sent a masked frame, which servers must not do.</source>
        <translation>伺服器傳送了帶遮罩的訊框，伺服器不得這樣做。</translation>
    </message>
    <message>
        <source>The server sent a frame with reserved bits set.</source>
        <translation>伺服器傳送了設定了保留位元的訊框。</translation>
    </message>
    <message>
        <source>The server sent a frame of an unknown type.</source>
        <translation>伺服器傳送了未知類型的訊框。</translation>
    </message>
    <message>
        <source>The server split a control frame into pieces.</source>
        <translation>伺服器把控制訊框拆成了多段。</translation>
    </message>
    <message>
        <source>The server sent a control frame longer than 125 bytes.</source>
        <translation>伺服器傳送了超過 125 位元組的控制訊框。</translation>
    </message>
    <message>
        <source>The server continued a message it had not started.</source>
        <translation>伺服器續傳了一則尚未開始的訊息。</translation>
    </message>
    <message>
        <source>The server started a new message before it finished the last one.</source>
        <translation>伺服器在上一則訊息結束前就開始了新訊息。</translation>
    </message>
    <message>
        <source>The server sent a frame with an impossible length.</source>
        <translation>伺服器傳送的訊框長度不可能成立。</translation>
    </message>
    <message>
        <source>The server sent a message larger than 16 MB.</source>
        <translation>伺服器傳送的訊息大於 16 MB。</translation>
    </message>
    <message>
        <source>The server sent a text message that is not valid UTF-8.</source>
        <translation>伺服器傳送的文字訊息不是有效的 UTF-8。</translation>
    </message>
    <message>
        <source>The server sent a damaged close frame.</source>
        <translation>伺服器傳送的關閉訊框已損壞。</translation>
    </message>
    <message>
        <source>The server closed with a code that may not be sent.</source>
        <translation>伺服器關閉連線時使用了不允許傳送的代碼。</translation>
    </message>
    <message>
        <source>The server&apos;s close reason is not valid UTF-8.</source>
        <translation>伺服器的關閉原因不是有效的 UTF-8。</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not HTTP.</source>
        <translation>伺服器的回應不是 HTTP。</translation>
    </message>
    <message>
        <source>The response&apos;s headers are too large.</source>
        <translation>回應的標頭過大。</translation>
    </message>
    <message>
        <source>The server did not switch to the WebSocket protocol.</source>
        <translation>伺服器沒有切換到 WebSocket 通訊協定。</translation>
    </message>
    <message>
        <source>The server&apos;s handshake does not answer the key that was sent.</source>
        <translation>伺服器的交握回應與傳送的金鑰不符。</translation>
    </message>
    <message>
        <source>The server chose a subprotocol that was not offered.</source>
        <translation>伺服器選擇了未提供的子通訊協定。</translation>
    </message>
    <message>
        <source>The server turned on an extension that was not offered.</source>
        <translation>伺服器啟用了未提供的擴充功能。</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>要求逾時。</translation>
    </message>
    <message>
        <source>The connection was closed with code %1.</source>
        <translation>連線已以代碼 %1 關閉。</translation>
    </message>
    <message>
        <source>The server closed the connection without a close frame.</source>
        <translation>伺服器未傳送關閉訊框就關閉了連線。</translation>
    </message>
    <message>
        <source>The server closed the connection during the handshake.</source>
        <translation>伺服器在交握期間關閉了連線。</translation>
    </message>
    <message>
        <source>Please complete the human verification and try again.</source>
        <translation>請完成真人驗證後再試一次。</translation>
    </message>
    <message>
        <source>Human verification is unavailable. Please try again.</source>
        <translation>真人驗證暫時無法使用，請再試一次。</translation>
    </message>
    <message>
        <source>This provider could not verify your email. Please sign in using an email code.</source>
        <translation>此登入方式無法驗證你的電子郵件地址，請使用電子郵件驗證碼登入。</translation>
    </message>
    <message>
        <source>Apple sign-in expired. Please start again.</source>
        <translation>Apple 登入已過期，請重新開始。</translation>
    </message>
    <message>
        <source>Could not complete Apple sign-in. Please try again.</source>
        <translation>無法完成 Apple 登入，請再試一次。</translation>
    </message>
    <message>
        <source>Your previous Apple sign-in is still being removed. Try again later, or use Google or email.</source>
        <translation>你先前的 Apple 登入仍在移除中。請稍後再試，或使用 Google 或電子郵件登入。</translation>
    </message>
    <message>
        <source>This computer is offline or no longer available in your account.</source>
        <translation>這台電腦已離線，或已不在你的帳號中。</translation>
    </message>
    <message>
        <source>This device is no longer available in your account. Refresh devices and try again.</source>
        <translation>此裝置已不在你的帳號中。請重新整理裝置列表後再試一次。</translation>
    </message>
    <message>
        <source>Your account has reached its limit of 20 remote connections. End another connection and try again.</source>
        <translation>你的帳號已達到 20 個遠端連線的上限。請結束其他連線後再試一次。</translation>
    </message>
    <message>
        <source>This computer already has a remote connection. End it before connecting again.</source>
        <translation>這台電腦已有一個遠端連線。請先結束該連線再重新連線。</translation>
    </message>
    <message>
        <source>Another device connected to this computer and ended this connection.</source>
        <translation>另一台裝置連線到這台電腦，並結束了此連線。</translation>
    </message>
    <message>
        <source>Remote control is unavailable on this computer. Turn it on and check its permissions.</source>
        <translation>這台電腦上的遠端控制無法使用。請開啟遠端控制並檢查其權限。</translation>
    </message>
    <message>
        <source>This remote connection is no longer authorized.</source>
        <translation>此遠端連線已不再獲得授權。</translation>
    </message>
    <message>
        <source>Connection authorization expired. Please connect again.</source>
        <translation>連線授權已過期，請重新連線。</translation>
    </message>
    <message>
        <source>This address belongs to a different device. Check the address and try again.</source>
        <translation>此位址屬於另一台裝置。請檢查位址後再試一次。</translation>
    </message>
    <message>
        <source>The code is incorrect or expired. Please try again.</source>
        <translation>驗證碼不正確或已過期，請再試一次。</translation>
    </message>
    <message>
        <source>Google sign-in expired. Please start again.</source>
        <translation>Google 登入已過期，請重新開始。</translation>
    </message>
    <message>
        <source>Google sign-in is not configured in this build. Update the app or use email.</source>
        <translation>此版本未設定 Google 登入。請更新 App 或使用電子郵件登入。</translation>
    </message>
    <message>
        <source>This sign-in method is unavailable. Please use email.</source>
        <translation>此登入方式無法使用，請使用電子郵件登入。</translation>
    </message>
    <message>
        <source>Could not open your browser. Check your default browser and try again.</source>
        <translation>無法開啟瀏覽器。請檢查預設瀏覽器後再試一次。</translation>
    </message>
    <message>
        <source>Return to the sign-in window and try again.</source>
        <translation>請回到登入視窗後再試一次。</translation>
    </message>
    <message>
        <source>Could not complete Google sign-in. Please try again later.</source>
        <translation>無法完成 Google 登入，請稍後再試。</translation>
    </message>
    <message>
        <source>Too many attempts. Please try again later.</source>
        <translation>嘗試次數過多，請稍後再試。</translation>
    </message>
    <message>
        <source>This test build only accepts registered test email addresses.</source>
        <translation>此測試版本只接受已登記的測試電子郵件地址。</translation>
    </message>
    <message>
        <source>Your session expired. Please sign in again.</source>
        <translation>你的登入已過期，請重新登入。</translation>
    </message>
    <message>
        <source>Sign out and sign in again before removing another device.</source>
        <translation>移除其他裝置前，請先登出再重新登入。</translation>
    </message>
    <message>
        <source>Could not finish signing in on this device. Retry or use a different account.</source>
        <translation>無法在此裝置上完成登入。請再試一次或使用其他帳號。</translation>
    </message>
    <message>
        <source>Account service environment mismatch. Please update the app.</source>
        <translation>帳號服務環境不相符，請更新 App。</translation>
    </message>
    <message>
        <source>Could not reach the account service. Please try again.</source>
        <translation>無法連線帳號服務，請再試一次。</translation>
    </message>
    <message>
        <source>Use a device name of 1–80 characters without control characters.</source>
        <translation>裝置名稱須為 1–80 個字元，且不含控制字元。</translation>
    </message>
    <message>
        <source>Podman&apos;s storage.conf names no folders for its containers. Add runroot and graphroot under [storage] in storage.conf (scripts/setup-containers writes both), or remove the file to use Podman&apos;s defaults.</source>
        <translation>Podman 的 storage.conf 沒有指定容器所用的資料夾。請在 storage.conf 的 [storage] 下加入 runroot 和 graphroot（scripts/setup-containers 會寫入這兩項），或刪除該檔案以使用 Podman 的預設值。</translation>
    </message>
    <message>
        <source>The container tool did not answer. Change what the line below names, then check again.</source>
        <translation>Podman 沒有回應。請依下面一行所述進行變更，然後再檢查一次。</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation>零 KB</translation>
    </message>
    <message numerus="yes">
        <source>%lld bytes</source>
        <translation>
            <numerusform>%lld 位元組</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <translation>剛剛</translation>
    </message>
    <message numerus="yes">
        <source>%lld min ago</source>
        <translation>
            <numerusform>%lld 分鐘前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld hr ago</source>
        <translation>
            <numerusform>%lld 小時前</numerusform>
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
            <numerusform>%lld 週前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld mo ago</source>
        <translation>
            <numerusform>%lld 個月前</numerusform>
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
        <translation>隱藏側邊欄</translation>
    </message>
    <message>
        <source>Show Sidebar</source>
        <translation>顯示側邊欄</translation>
    </message>
    <message>
        <source>Show Response Below</source>
        <translation>在下方顯示回應</translation>
    </message>
    <message>
        <source>Show Response Beside</source>
        <translation>在旁邊顯示回應</translation>
    </message>
    <message>
        <source>Unsaved request</source>
        <translation>未儲存的請求</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>伺服器未能及時回應。</translation>
    </message>
    <message>
        <source>The server could not be reached.</source>
        <translation>無法連線到伺服器。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted.</source>
        <translation>伺服器的憑證不受信任。</translation>
    </message>
    <message>
        <source>The server&apos;s redirect cannot be followed.</source>
        <translation>無法跟隨伺服器的重新導向。</translation>
    </message>
    <message>
        <source>The file is larger than the server said it would be.</source>
        <translation>檔案比伺服器所說的更大。</translation>
    </message>
    <message>
        <source>The server&apos;s compressed answer unpacks to far more than it sent.</source>
        <translation>伺服器的壓縮回應解壓後遠超過它所傳送的資料量。</translation>
    </message>
    <message>
        <source>The server redirected the handshake to %1, which is not a WebSocket address.</source>
        <translation>伺服器將交握重新導向到 %1，這不是 WebSocket 位址。</translation>
    </message>
    <message>
        <source>The server redirected the handshake too many times.</source>
        <translation>伺服器重新導向交握的次數過多。</translation>
    </message>
    <message>
        <source>Redirected (HTTP %@) to %@</source>
        <translation>已重新導向（HTTP %@）到 %@</translation>
    </message>
    <message>
        <source>This repository’s folder is missing. Remove it from the list, or locate the folder if it moved.</source>
        <translation>此儲存庫的資料夾不見了。請將其從列表中移除；如果資料夾已移動，請找到它的新位置。</translation>
    </message>
    <message>
        <source>Git needs your name and email address to commit: set them with “git config --global user.name” and “git config --global user.email” in a terminal (without --global for this repository alone).</source>
        <translation>Git 需要你的姓名和電子郵件地址才能提交：請在終端機中用「git config --global user.name」和「git config --global user.email」設定（僅用於此儲存庫時不加 --global）。</translation>
    </message>
    <message>
        <source>Choose the repository’s folder where it is now</source>
        <translation>選擇此儲存庫資料夾現在所在的位置</translation>
    </message>
    <message>
        <source>Locked: %@</source>
        <translation>已鎖定：%@</translation>
    </message>
    <message>
        <source>%1$@: %2$@</source>
        <translation>%1$@：%2$@</translation>
    </message>
    <message>
        <source>This file was not opened: it declares an XML document type, which office documents never do.</source>
        <translation>此檔案未打開：它宣告了 XML 文件類型，而辦公文件從不這樣做。</translation>
    </message>
    <message>
        <source>This file was not opened: it holds parts whose names lead outside of it.</source>
        <translation>此檔案未打開：其中有部件的名稱指向檔案之外。</translation>
    </message>
    <message>
        <source>This file was not opened: it unpacks to more than 1 GB.</source>
        <translation>此檔案未打開：解壓縮後超過 1 GB。</translation>
    </message>
    <message>
        <source>This file is damaged and could not be read as an office document.</source>
        <translation>此檔案已損毀，無法作為辦公文件讀取。</translation>
    </message>
    <message>
        <source>Choose an empty folder to move the notes to</source>
        <translation>選擇要將筆記移入的空資料夾</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>所有檔案</translation>
    </message>
    <message>
        <source>The translation service does not offer translations into %@.</source>
        <translation>翻譯服務不提供譯為%@的翻譯。</translation>
    </message>
    <message>
        <source>The translation service does not offer %1$@ to %2$@.</source>
        <translation>翻譯服務不提供從%1$@到%2$@的翻譯。</translation>
    </message>
    <message>
        <source>“%1” could not be placed: a folder on its way on the receiving computer was replaced by a link or removed. Send the item again to receive it anew.</source>
        <translation>無法放置「%1」：接收端電腦上其所在路徑中的某個資料夾已被替換為連結或已被刪除。請重新傳送該項目以重新接收。</translation>
    </message>
    <message>
        <source>Could not open TCP port %1 for audio on the controlled Mac. Check the port and reconnect.</source>
        <translation>無法在被控制的電腦上開啟用於音訊的 TCP 連接埠 %1。請檢查該連接埠後重新連線。</translation>
    </message>
    <message>
        <source>Enable Accessibility permission on the Mac to move windows and send remote input.</source>
        <translation>請在遠端電腦上啟用輔助使用權限，以便移動視窗並傳送遠端輸入。</translation>
    </message>
    <message>
        <source>Could not start the Mac video encoder.</source>
        <translation>無法啟動視訊編碼器。</translation>
    </message>
    <message>
        <source>Update Brimvale on both Macs to edit repository files.</source>
        <translation>請在兩台電腦上都更新 Brimvale，以編輯儲存庫檔案。</translation>
    </message>
    <message>
        <source>This computer has no network address to offer the other computer. Connect it to a network, then try again.</source>
        <translation>這台電腦沒有可提供給另一台電腦的網路位址。請將它連接到網路，然後再試一次。</translation>
    </message>
    <message>
        <source>Share a keyboard and mouse between two computers over the local network.</source>
        <translation>透過區域網路在兩台電腦之間共享鍵盤和滑鼠。</translation>
    </message>
    <message>
        <source>The damaged copy is kept as “%@”.</source>
        <translation>損壞的副本保存為「%@」。</translation>
    </message>
    <message>
        <source>The settings could not be read whole and were set aside as “%@”. The settings that could be read are kept; the others are back to their defaults.</source>
        <translation>設定無法完整讀取，已另存為「%@」。能讀取的設定已保留，其餘設定恢復為預設值。</translation>
    </message>
    <message>
        <source>A document could not be read and was set aside as “%@”. The other documents are listed as before.</source>
        <translation>有一份文件無法讀取，已另存為「%@」。其他文件照常列出。</translation>
    </message>
    <message>
        <source>The list of files opened from outside the library could not be read and was set aside as “%@”. Drafts of those files can still be exported as copies.</source>
        <translation>從檔案庫以外打開的檔案清單無法讀取，已另存為「%@」。這些檔案的草稿仍可匯出為副本。</translation>
    </message>
    <message>
        <source>Saved downloads could not be read and were set aside as “%@”. The list starts empty.</source>
        <translation>已儲存的下載無法讀取，已另存為「%@」。列表從空白開始。</translation>
    </message>
    <message>
        <source>The downloads settings could not be read and were set aside as “%@”. The defaults are used until you change them.</source>
        <translation>下載設定無法讀取，已另存為「%@」。在你變更之前使用預設值。</translation>
    </message>
    <message>
        <source>Saved downloads could not be read. %@ They are left as they are, and the list is not saved over them.</source>
        <translation>已儲存的下載無法讀取。%@ 它們保持原樣，列表不會覆蓋儲存它們。</translation>
    </message>
    <message>
        <source>The downloads settings could not be read. %@ They are left as they are, and changes are not saved over them.</source>
        <translation>下載設定無法讀取。%@ 它們保持原樣，變更不會覆蓋儲存它們。</translation>
    </message>
    <message>
        <source>The download list could not be saved. %@ It is kept while Brimvale runs and saved again as soon as it can be.</source>
        <translation>下載列表無法儲存。%@ Brimvale 執行期間會保留它，並在可以儲存時立即再次儲存。</translation>
    </message>
    <message>
        <source>The downloads settings could not be saved. %@</source>
        <translation>下載設定無法儲存。%@</translation>
    </message>
    <message>
        <source>Set Aside and Use the Service’s Copy</source>
        <translation>另存並使用服務上的副本</translation>
    </message>
    <message>
        <source>Saved tasks could not be read</source>
        <translation>無法讀取已儲存的任務</translation>
    </message>
    <message>
        <source>The tasks saved on this computer could not be read and were set aside as “%@”. The board shows the service&apos;s copy; changes that were not uploaded are only in that file.</source>
        <translation>這台電腦上儲存的任務無法讀取，已另存為「%@」。看板顯示服務上的副本；尚未上傳的變更只在該檔案中。</translation>
    </message>
    <message>
        <source>The tasks saved on this computer could not be read: %@ Nothing is written over them; set them aside to work with the service&apos;s copy.</source>
        <translation>這台電腦上儲存的任務無法讀取：%@ 不會有任何內容覆蓋它們；將它們另存後即可使用服務上的副本。</translation>
    </message>
    <message>
        <source>The terminal layout could not be read and was set aside as “%@”. The terminal starts with its default layout, and your changes are saved again.</source>
        <translation>終端機佈局無法讀取，已另存為「%@」。終端機以預設佈局啟動，你的變更會重新儲存。</translation>
    </message>
    <message>
        <source>Choose languages the service offers.</source>
        <translation>請選擇翻譯服務提供的語言。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: its folder “%2$@” is on a read-only file system. Use Export a Copy… to keep your edits in another folder.</source>
        <translation>無法儲存「%1$@」：它的資料夾「%2$@」位於唯讀檔案系統上。請使用「匯出副本…」將編輯儲存到其他資料夾。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: Brimvale is not allowed to write in its folder “%2$@”. Use Export a Copy… to keep your edits in another folder.</source>
        <translation>無法儲存「%1$@」：Brimvale 無權寫入它的資料夾「%2$@」。請使用「匯出副本…」將編輯儲存到其他資料夾。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: the disk that holds its folder “%2$@” is full. Free some space, or use Export a Copy… to keep your edits on another disk.</source>
        <translation>無法儲存「%1$@」：存放其資料夾「%2$@」的磁碟已滿。請釋放一些空間，或使用「匯出副本…」將編輯儲存到其他磁碟。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: it is no longer in its folder “%2$@”; another program moved or deleted it. Use Export a Copy… to keep your edits.</source>
        <translation>無法儲存「%1$@」：它已不在其資料夾「%2$@」中，另一個程式移動或刪除了它。請使用「匯出副本…」保留你的編輯。</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved in its folder “%2$@” (%3$@). Use Export a Copy… to keep your edits in another folder.</source>
        <translation>無法將「%1$@」儲存到它的資料夾「%2$@」（%3$@）。請使用「匯出副本…」將編輯儲存到其他資料夾。</translation>
    </message>
    <message>
        <source>No draft could be kept: the drafts folder “%@” is on a read-only file system.</source>
        <translation>無法保留草稿：草稿資料夾「%@」位於唯讀檔案系統上。</translation>
    </message>
    <message>
        <source>No draft could be kept: Brimvale is not allowed to write in the drafts folder “%@”.</source>
        <translation>無法保留草稿：Brimvale 無權寫入草稿資料夾「%@」。</translation>
    </message>
    <message>
        <source>No draft could be kept: the disk that holds the drafts folder “%@” is full.</source>
        <translation>無法保留草稿：存放草稿資料夾「%@」的磁碟已滿。</translation>
    </message>
    <message>
        <source>No draft could be kept in the drafts folder “%1$@” (%2$@).</source>
        <translation>無法在草稿資料夾「%1$@」中保留草稿（%2$@）。</translation>
    </message>
    <message>
        <source>The tasks folder is read-only</source>
        <translation>任務資料夾為唯讀</translation>
    </message>
    <message>
        <source>No permission to write the tasks folder</source>
        <translation>無權寫入任務資料夾</translation>
    </message>
    <message>
        <source>The disk is full</source>
        <translation>磁碟已滿</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>儲存失敗</translation>
    </message>
    <message>
        <source>Tasks are not being saved on this computer</source>
        <translation>任務未儲存在這台電腦上</translation>
    </message>
    <message>
        <source>No local changes</source>
        <translation>沒有本機變更</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: the folder “%@” is on a read-only file system, so changes and refreshes are not kept.</source>
        <translation>無法在此裝置上儲存任務：資料夾「%@」位於唯讀檔案系統上，因此變更和重新整理都不會保留。</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: Brimvale is not allowed to write in the folder “%@”, so changes and refreshes are not kept.</source>
        <translation>無法在此裝置上儲存任務：Brimvale 無權寫入資料夾「%@」，因此變更和重新整理都不會保留。</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: %@</source>
        <translation>無法在此裝置上儲存任務：%@</translation>
    </message>
    <message>
        <source>The capture history index was damaged; your saved files are unchanged. The damaged index was kept beside it as “%@”.</source>
        <translation>擷取歷史索引已損毀；你儲存的檔案沒有變化。損毀的索引已在旁邊另存為：「%@」。</translation>
    </message>
    <message>
        <source>Terminal Layout Could Not Be Saved</source>
        <translation>無法儲存終端機佈局</translation>
    </message>
    <message>
        <source>Terminal Layout Could Not Be Loaded</source>
        <translation>無法載入終端機佈局</translation>
    </message>
    <message>
        <source>The folder “%@” is on a read-only file system. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>資料夾「%@」位於唯讀檔案系統上。你的專案、分頁和窗格照常可用，但下次啟動時不會保留。</translation>
    </message>
    <message>
        <source>Brimvale is not allowed to write in the folder “%@”. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>Brimvale 無權寫入資料夾「%@」。你的專案、分頁和窗格照常可用，但下次啟動時不會保留。</translation>
    </message>
    <message>
        <source>The disk that holds the folder “%@” is full. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>存放資料夾「%@」的磁碟已滿。你的專案、分頁和窗格照常可用，但下次啟動時不會保留。</translation>
    </message>
    <message>
        <source>MP4 · up to 30 fps</source>
        <translation>MP4 · 最高 30 幀/秒</translation>
    </message>
    <message>
        <source>MP4 · up to 30 fps · Saved automatically.</source>
        <translation>MP4 · 最高 30 幀/秒 · 自動儲存。</translation>
    </message>
    <message>
        <source>What arrived is kept in “%@”, and the transfer goes on there when the item is sent again.</source>
        <translation>已收到的內容保留在「%@」中，再次傳送該項目時會在那裡繼續傳輸。</translation>
    </message>
    <message>
        <source>Could not start remote control: another program is using port %1 on this computer. Quit that program, then turn remote control off and on again.</source>
        <translation>無法啟動遠端控制：這部電腦上的另一個程式正在使用連接埠 %1。請結束該程式，然後關閉再重新開啟遠端控制。</translation>
    </message>
    <message>
        <source>This computer&apos;s X server cannot make its screen larger, so there is no room for the virtual display of App Windows at the size the controller asked for. Start this X server with a larger screen (for an Xvfb, for example &quot;-screen 0 4096x2160x24&quot;), or choose a smaller resolution or the Desktop on the controller.</source>
        <translation>這部電腦的 X 伺服器無法擴大螢幕，因此沒有空間以控制端要求的尺寸放置「App 視窗」的虛擬顯示器。請以更大的螢幕啟動此 X 伺服器（例如 Xvfb 使用 &quot;-screen 0 4096x2160x24&quot;），或在控制端選擇較小的解析度或「桌面」。</translation>
    </message>
    <message>
        <source>This computer&apos;s X server has no free output for the virtual display of App Windows, and the pointer can only reach what an output shows. Choose the Desktop on the controller instead, or give this X server a spare output (an unused connector of its graphics card, or another output of Xorg&apos;s dummy driver).</source>
        <translation>這部電腦的 X 伺服器沒有可用的空閒輸出來顯示「App 視窗」的虛擬顯示器，而指標只能到達輸出所顯示的區域。請改為在控制端選擇「桌面」，或為此 X 伺服器提供一個空閒輸出（顯示卡上未使用的接頭，或 Xorg dummy 驅動程式的另一個輸出）。</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>配對</translation>
    </message>
    <message>
        <source>Saved pairing code</source>
        <translation>已儲存的配對碼</translation>
    </message>
    <message>
        <source>Change completion status?</source>
        <translation>變更完成狀態？</translation>
    </message>
    <message>
        <source>Keep a completed status</source>
        <translation>保留一個已完成狀態</translation>
    </message>
    <message>
        <source>Choose a replacement status</source>
        <translation>選擇替代狀態</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>刪除任務？</translation>
    </message>
    <message>
        <source>Delete %@?</source>
        <translation>刪除「%@」？</translation>
    </message>
    <message>
        <source>Close task details</source>
        <translation>關閉任務詳細資訊</translation>
    </message>
    <message>
        <source>Find projects</source>
        <translation>尋找專案</translation>
    </message>
    <message>
        <source>Close task statuses</source>
        <translation>關閉任務狀態</translation>
    </message>
    <message>
        <source>Close projects</source>
        <translation>關閉專案</translation>
    </message>
    <message>
        <source>Rename project</source>
        <translation>重新命名專案</translation>
    </message>
    <message>
        <source>Edit status</source>
        <translation>編輯狀態</translation>
    </message>
    <message>
        <source>Keyboard &amp; Mouse</source>
        <translation>鍵盤和滑鼠</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>Remote control could not start</source>
        <translation>無法啟動遠端控制</translation>
    </message>
    <message>
        <source>The code shows once remote control starts.</source>
        <translation>遠端控制啟動後將顯示代碼。</translation>
    </message>
    <message>
        <source>%1 stopped sharing this content.</source>
        <translation>%1 已停止分享此內容。</translation>
    </message>
    <message>
        <source>“%1” could not be sent: it could not be read on this computer.</source>
        <translation>無法傳送「%1」：無法在這台電腦上讀取它。</translation>
    </message>
    <message>
        <source>“%1” could not be sent: it was moved or deleted on this computer.</source>
        <translation>無法傳送「%1」：它已在這台電腦上被移動或刪除。</translation>
    </message>
    <message>
        <source>“%1” could not be sent: this computer is not allowed to read it.</source>
        <translation>無法傳送「%1」：這台電腦無權讀取它。</translation>
    </message>
    <message>
        <source>“%1$@” could not be read and was set aside as “%2$@”. The other documents are listed as before.</source>
        <translation>「%1$@」無法讀取，已另存為「%2$@」。其他文件照常列出。</translation>
    </message>
    <message>
        <source>MP4 · the last recording has %lld fps on average · Saved automatically.</source>
        <translation>MP4 · 上次錄製平均 %lld 幀/秒 · 自動儲存。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate isn&apos;t trusted. For a self-signed certificate, enable Allow insecure TLS in Options.</source>
        <translation>伺服器的憑證不受信任。如果是自簽署憑證，請在「選項」中啟用「允許不安全的 TLS」。</translation>
    </message>
    <message>
        <source>The request failed.</source>
        <translation>請求失敗。</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2. Brimvale keeps %3 free there.</source>
        <translation>請在 %2 中至少再釋放 %1。Brimvale 會在那裡保留 %3 的可用空間。</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2. Downloads running there still need %3, and Brimvale keeps %4 free.</source>
        <translation>請在 %2 中至少再釋放 %1。那裡正在進行的下載還需要 %3，且 Brimvale 會保留 %4 的可用空間。</translation>
    </message>
    <message>
        <source>Free some space in %1. Brimvale keeps %2 free there.</source>
        <translation>請在 %1 中釋放一些空間。Brimvale 會在那裡保留 %2 的可用空間。</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2.</source>
        <translation>請在 %2 中至少再釋放 %1。</translation>
    </message>
    <message>
        <source>Free some space in %1.</source>
        <translation>請在 %1 中釋放一些空間。</translation>
    </message>
    <message>
        <source>There is not enough free space in &quot;%1&quot;, where Brimvale keeps the progress of its downloads.</source>
        <translation>「%1」的可用空間不足，Brimvale 在那裡儲存下載進度。</translation>
    </message>
    <message>
        <source>Nothing can be written in &quot;%1&quot;, where Brimvale keeps the progress of its downloads.</source>
        <translation>無法在「%1」中寫入任何內容，Brimvale 在那裡儲存下載進度。</translation>
    </message>
    <message>
        <source>The server announced %1 bytes, and the body it sent is larger.</source>
        <translation>伺服器聲明為 %1 位元組，但它傳送的內容更大。</translation>
    </message>
    <message>
        <source>Saved as the server sent it, packed with %1: it unpacks to far more than it sent.</source>
        <translation>已按伺服器傳送的原樣儲存（以 %1 壓縮）：解壓後遠超過它所傳送的資料量。</translation>
    </message>
    <message>
        <source>The torrent file could not be read.</source>
        <translation>無法讀取種子檔案。</translation>
    </message>
    <message>
        <source>The torrent file is too large.</source>
        <translation>種子檔案過大。</translation>
    </message>
    <message>
        <source>The server&apos;s answer has a NUL byte in a header line.</source>
        <translation>伺服器的回應在某個標頭行中含有 NUL 位元組。</translation>
    </message>
    <message>
        <source>The server&apos;s answer breaks the rules of HTTP.</source>
        <translation>伺服器的回應不符合 HTTP 的規則。</translation>
    </message>
    <message>
        <source>The server closed the connection without answering.</source>
        <translation>伺服器未作回應就關閉了連線。</translation>
    </message>
    <message>
        <source>The connection broke while the answer was arriving.</source>
        <translation>接收回應時連線中斷。</translation>
    </message>
    <message>
        <source>The connection broke while the request was being sent.</source>
        <translation>傳送請求時連線中斷。</translation>
    </message>
    <message>
        <source>Nothing accepted a connection at %1.</source>
        <translation>%1 上沒有任何程式接受連線。</translation>
    </message>
    <message>
        <source>The name %1 could not be found.</source>
        <translation>找不到名稱 %1。</translation>
    </message>
    <message>
        <source>The secure connection could not be set up.</source>
        <translation>無法建立安全連線。</translation>
    </message>
    <message>
        <source>The server&apos;s HTTP/2 stream failed.</source>
        <translation>伺服器的 HTTP/2 串流失敗。</translation>
    </message>
    <message>
        <source>The server redirected too many times (the last hop pointed to %1).</source>
        <translation>伺服器重新導向的次數過多（最後一次指向 %1）。</translation>
    </message>
    <message>
        <source>The server redirected from https to plain http (%1), which is not followed.</source>
        <translation>伺服器從 https 重新導向到了一般的 http（%1），不會跟隨。</translation>
    </message>
    <message>
        <source>The server redirected to %1, which is not an http or https address.</source>
        <translation>伺服器重新導向到了 %1，它不是 http 或 https 位址。</translation>
    </message>
    <message>
        <source>The server redirected to an address too long to follow.</source>
        <translation>伺服器重新導向到的位址過長，無法跟隨。</translation>
    </message>
    <message>
        <source>The server answered %1 without a new address.</source>
        <translation>伺服器回應了 %1，但沒有提供新位址。</translation>
    </message>
    <message>
        <source>The response&apos;s headers are larger than %1 KB.</source>
        <translation>回應的標頭大於 %1 KB。</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken: %1</source>
        <translation>內文的分塊格式已損壞：%1</translation>
    </message>
    <message>
        <source>The response ended before the whole body arrived: %1</source>
        <translation>回應在內文完整到達之前就結束了：%1</translation>
    </message>
    <message>
        <source>The body unpacked past %1 from %2 received.</source>
        <translation>收到 %2 後，內文解壓超過了 %1。</translation>
    </message>
    <message>
        <source>The response&apos;s %1 data is damaged.</source>
        <translation>回應的 %1 資料已損壞。</translation>
    </message>
    <message>
        <source>The response ended in the middle of its %1 data.</source>
        <translation>回應在其 %1 資料的中途結束。</translation>
    </message>
    <message>
        <source>Nothing arrived within the time-out (%1 s).</source>
        <translation>在逾時時間（%1 秒）內沒有收到任何資料。</translation>
    </message>
    <message>
        <source>The server took more than %1 s to send the response&apos;s headers.</source>
        <translation>伺服器傳送回應標頭用了超過 %1 秒。</translation>
    </message>
    <message>
        <source>The transfer was stopped.</source>
        <translation>傳輸已停止。</translation>
    </message>
    <message>
        <source>Tracking %@</source>
        <translation>追蹤 %@</translation>
    </message>
    <message>
        <source>Target: %@</source>
        <translation>目標：%@</translation>
    </message>
    <message>
        <source>Choose a repository folder on the remote computer (%@), or clone one there from a Git URL, to manage branches and commits.</source>
        <translation>選擇遠端電腦（%@）上的儲存庫檔案夾，或從 Git URL 複製一個儲存庫到遠端電腦，以管理分支和提交。</translation>
    </message>
    <message>
        <source>Choose a repository folder on this computer (%@), or clone one there from a Git URL, to manage branches and commits.</source>
        <translation>選擇這台電腦（%@）上的儲存庫檔案夾，或從 Git URL 複製一個儲存庫到這台電腦，以管理分支和提交。</translation>
    </message>
    <message>
        <source>The other computer turned remote control off.</source>
        <translation>另一台電腦關閉了遠端控制。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: the disk is full.</source>
        <translation>無法寫入檔案「%@」：磁碟已滿。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its disk is read-only.</source>
        <translation>無法寫入檔案「%@」：它所在的磁碟是唯讀的。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: Brimvale is not allowed to write in its folder.</source>
        <translation>無法寫入檔案「%@」：Brimvale 無權在它所在的資料夾中寫入。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: a folder has its name.</source>
        <translation>無法寫入檔案「%@」：已有同名的資料夾。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its folder is missing.</source>
        <translation>無法寫入檔案「%@」：它所在的資料夾不存在。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its name is too long.</source>
        <translation>無法寫入檔案「%@」：它的名稱太長。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: the disk reported an error.</source>
        <translation>無法寫入檔案「%@」：磁碟回報了錯誤。</translation>
    </message>
    <message>
        <source>The file “%@” could not be written (%@).</source>
        <translation>無法寫入檔案「%@」（%@）。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read (%@).</source>
        <translation>無法讀取檔案「%@」（%@）。</translation>
    </message>
    <message>
        <source>The file “%@” is not a regular file.</source>
        <translation>檔案「%@」不是一般檔案。</translation>
    </message>
    <message>
        <source>The file “%@” is larger than %@ bytes.</source>
        <translation>檔案「%@」大於 %@ 位元組。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read, so it is not written over.</source>
        <translation>無法讀取檔案「%@」，因此不會覆寫它。</translation>
    </message>
    <message>
        <source>The folder “%@” could not be created (%@).</source>
        <translation>無法建立檔案夾「%@」（%@）。</translation>
    </message>
    <message>
        <source>The damaged file “%@” could not be moved aside (%@).</source>
        <translation>無法移開損壞的檔案「%@」（%@）。</translation>
    </message>
    <message>
        <source>The folder of the file “%@” could not be synced (%@).</source>
        <translation>無法同步檔案「%@」所在的檔案夾（%@）。</translation>
    </message>
    <message>
        <source>Environment name</source>
        <translation>環境名稱</translation>
    </message>
    <message>
        <source>The network library stopped the transfer with its error %1.</source>
        <translation>網路程式庫以錯誤 %1 中止了傳輸。</translation>
    </message>
    <message>
        <source>%1 turned remote control off.</source>
        <translation>%1 關閉了遠端控制。</translation>
    </message>
    <message>
        <source>Branch name</source>
        <translation>分支名稱</translation>
    </message>
    <message>
        <source>Changes of the selected file</source>
        <translation>所選檔案的變更</translation>
    </message>
    <message>
        <source>Sync status</source>
        <translation>同步狀態</translation>
    </message>
    <message>
        <source>No connection to %1 could be made within the time-out (%2 s).</source>
        <translation>在逾時時間（%2 秒）內無法連線到 %1。</translation>
    </message>
    <message>
        <source>The proxy&apos;s name could not be found.</source>
        <translation>找不到代理伺服器的名稱。</translation>
    </message>
    <message>
        <source>The address %1 is not an http or https address.</source>
        <translation>位址 %1 不是 http 或 https 位址。</translation>
    </message>
    <message>
        <source>The address %1 cannot be read.</source>
        <translation>無法讀取位址 %1。</translation>
    </message>
    <message>
        <source>The certificate of %1 has expired.</source>
        <translation>%1 的憑證已過期。</translation>
    </message>
    <message>
        <source>The certificate of %1 is not valid yet.</source>
        <translation>%1 的憑證尚未生效。</translation>
    </message>
    <message>
        <source>The certificate of %1 is self-signed.</source>
        <translation>%1 的憑證是自我簽署憑證。</translation>
    </message>
    <message>
        <source>The certificate of %1 was issued by an authority this computer does not trust.</source>
        <translation>%1 的憑證由這台電腦不信任的機構簽發。</translation>
    </message>
    <message>
        <source>The certificate of %1 was made for another name.</source>
        <translation>%1 的憑證是為另一個名稱簽發的。</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted.</source>
        <translation>%1 的憑證不受信任。</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken %1 into the body.</source>
        <translation>本文的分塊編碼在收到 %1 後損毀。</translation>
    </message>
    <message>
        <source>The response ended %1 short of the %2 it announced.</source>
        <translation>回應提前結束：宣告 %2，還差 %1。</translation>
    </message>
    <message>
        <source>The connection closed after %1, before the body was complete.</source>
        <translation>連線在收到 %1 後關閉，本文不完整。</translation>
    </message>
    <message>
        <source>Changed files</source>
        <translation>已變更的檔案</translation>
    </message>
    <message>
        <source>Message from Git</source>
        <translation>Git 的訊息</translation>
    </message>
    <message>
        <source>Saved passwords, tokens and API keys could not be read from the credential vault.</source>
        <translation>無法從鑰匙圈讀取已儲存的密碼、權杖和 API 金鑰。</translation>
    </message>
    <message>
        <source>Saved passwords, tokens and API keys could not be stored in the credential vault, so they were not saved.</source>
        <translation>已儲存的密碼、權杖和 API 金鑰無法存入鑰匙圈，因此未儲存。</translation>
    </message>
    <message>
        <source>Comparison result</source>
        <translation>比較結果</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>麥克風已中斷連線</translation>
    </message>
    <message>
        <source>Connecting microphone…</source>
        <translation>正在連接麥克風…</translation>
    </message>
    <message>
        <source>Reconnecting microphone…</source>
        <translation>正在重新連接麥克風…</translation>
    </message>
    <message>
        <source>Voice will use this device’s microphone</source>
        <translation>語音將使用此裝置的麥克風</translation>
    </message>
    <message>
        <source>Using this device’s microphone</source>
        <translation>正在使用此裝置的麥克風</translation>
    </message>
    <message>
        <source>Remote microphone connection unavailable. Tap a voice button to retry.</source>
        <translation>遠端麥克風連線無法使用。請點按語音按鈕重試。</translation>
    </message>
    <message>
        <source>Could not connect the remote microphone.</source>
        <translation>無法連接遠端麥克風。</translation>
    </message>
    <message>
        <source>Update Brimvale on the computer to use this device’s microphone.</source>
        <translation>請在電腦上更新 Brimvale，以使用此裝置的麥克風。</translation>
    </message>
    <message>
        <source>Timed out connecting the microphone to the computer.</source>
        <translation>將麥克風連接到電腦時逾時。</translation>
    </message>
    <message>
        <source>Install the Brimvale remote microphone component on the controlled computer, then restart control. The computer&apos;s own microphone will not be used as a fallback.</source>
        <translation>請在被控制的電腦上安裝 Brimvale 遠端麥克風元件，然後重新開始控制。不會改用該電腦本身的麥克風。</translation>
    </message>
    <message>
        <source>No sound server answers on the controlled computer (PulseAudio or PipeWire), so this microphone cannot be used there. Start the sound server on that computer (for example with &quot;systemctl --user start pipewire-pulse&quot; or &quot;pulseaudio --start&quot;), then restart control. The mouse and keyboard work without it.</source>
        <translation>被控制的電腦上沒有聲音伺服器回應（PulseAudio 或 PipeWire），因此無法在那裡使用此麥克風。請在那台電腦上啟動聲音伺服器（例如執行「systemctl --user start pipewire-pulse」或「pulseaudio --start」），然後重新開始控制。滑鼠和鍵盤不需要它也能使用。</translation>
    </message>
    <message>
        <source>Could not switch the computer&apos;s audio input to the controlling device&apos;s microphone.</source>
        <translation>無法將電腦的音訊輸入切換到控制裝置的麥克風。</translation>
    </message>
    <message>
        <source>Could not prepare the controlling device&apos;s microphone input. Recording has not started on the computer.</source>
        <translation>無法準備控制裝置的麥克風輸入。電腦上尚未開始錄音。</translation>
    </message>
    <message>
        <source>Another Brimvale on the controlled computer is using its remote microphone input. Quit it there, then restart control.</source>
        <translation>被控制的電腦上另一個 Brimvale 正在使用其遠端麥克風輸入。請先在那裡結束它，然後重新開始控制。</translation>
    </message>
    <message>
        <source>Could not prepare the remote microphone input.</source>
        <translation>無法準備遠端麥克風輸入。</translation>
    </message>
    <message>
        <source>The previous remote app is still recording. End its dictation or voice chat before starting new voice input.</source>
        <translation>上一個遠端應用程式仍在錄音。請先結束它的聽寫或語音聊天，再開始新的語音輸入。</translation>
    </message>
    <message>
        <source>Open a folder on this device first.</source>
        <translation>請先打開此裝置上的一個檔案夾。</translation>
    </message>
    <message>
        <source>What you import is copied into the folder shown.</source>
        <translation>匯入的內容會拷貝到目前顯示的檔案夾中。</translation>
    </message>
    <message>
        <source>Copy files or folders from elsewhere on this computer into “%@”?</source>
        <translation>要將此電腦上其他位置的檔案或檔案夾拷貝到「%@」嗎？</translation>
    </message>
    <message>
        <source>“%@” lets you choose one or more files. “%@” lets you choose one or more folders, each copied with everything in it. The originals stay where they are; a name this folder already has gets a number.</source>
        <translation>「%1$@」可選擇一個或多個檔案。「%2$@」可選擇一個或多個檔案夾，每個檔案夾連同其中的全部內容一起拷貝。原件保留在原處；與此檔案夾中已有名稱相同的項目會加上編號。</translation>
    </message>
    <message>
        <source>The folder or connection changed. Select the files to delete again.</source>
        <translation>檔案夾或連線已變更。請重新選擇要刪除的檔案。</translation>
    </message>
    <message>
        <source>Unsupported filename.</source>
        <translation>不支援的檔案名稱。</translation>
    </message>
    <message>
        <source>choose destination folder</source>
        <translation>選擇目的地檔案夾</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>正在傳送</translation>
    </message>
    <message>
        <source>Receiving</source>
        <translation>正在接收</translation>
    </message>
    <message>
        <source>Waiting to transfer</source>
        <translation>等待傳輸</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Switching to %@</source>
        <translation>正在切換到 %@</translation>
    </message>
    <message>
        <source>Audio off</source>
        <translation>音訊已關閉</translation>
    </message>
    <message>
        <source>Connecting audio…</source>
        <translation>正在連接音訊…</translation>
    </message>
    <message>
        <source>Playing computer audio</source>
        <translation>正在播放電腦音訊</translation>
    </message>
    <message>
        <source>Audio connected. Waiting for computer audio…</source>
        <translation>音訊已連接。正在等待電腦音訊…</translation>
    </message>
    <message>
        <source>Audio connection interrupted. Turn it on to reconnect.</source>
        <translation>音訊連接已中斷。請重新開啟以重新連接。</translation>
    </message>
    <message>
        <source>Audio connection timed out. Turn it on to reconnect.</source>
        <translation>音訊連接逾時。請重新開啟以重新連接。</translation>
    </message>
    <message>
        <source>Delete &quot;%@&quot;?</source>
        <translation>刪除「%@」？</translation>
    </message>
    <message>
        <source>Delete %lld items?</source>
        <translation>刪除 %lld 個項目？</translation>
    </message>
    <message>
        <source>Links and app packages are not supported.</source>
        <translation>不支援連結和應用程式套件。</translation>
    </message>
    <message>
        <source>The receiving path is not a safe folder.</source>
        <translation>接收路徑不是安全的檔案夾。</translation>
    </message>
    <message>
        <source>Links and special files are not supported.</source>
        <translation>不支援連結和特殊檔案。</translation>
    </message>
    <message>
        <source>The saved transfer record is too large.</source>
        <translation>儲存的傳輸記錄過大。</translation>
    </message>
    <message>
        <source>The saved transfer record is damaged.</source>
        <translation>儲存的傳輸記錄已損毀。</translation>
    </message>
    <message>
        <source>Choose a receiving folder after updating both devices.</source>
        <translation>請在更新兩部裝置後選擇接收檔案夾。</translation>
    </message>
    <message>
        <source>Too many items share the same name. Clean up the receiving folder.</source>
        <translation>同名項目過多。請清理接收檔案夾。</translation>
    </message>
    <message>
        <source>Cannot receive invalid file information.</source>
        <translation>無法接收無效的檔案資訊。</translation>
    </message>
    <message>
        <source>The source does not match the saved transfer.</source>
        <translation>來源與儲存的傳輸不一致。</translation>
    </message>
    <message>
        <source>The saved transfer does not match the file contents.</source>
        <translation>儲存的傳輸與檔案內容不一致。</translation>
    </message>
    <message>
        <source>Create the folder first.</source>
        <translation>請先建立檔案夾。</translation>
    </message>
    <message>
        <source>Too many folder items or an invalid path.</source>
        <translation>檔案夾項目過多或路徑無效。</translation>
    </message>
    <message>
        <source>The folder exceeds its declared size.</source>
        <translation>檔案夾超出了其宣告的大小。</translation>
    </message>
    <message>
        <source>A received file changed. Cancel the transfer and send it again.</source>
        <translation>收到的檔案已變更。請取消傳輸並重新傳送。</translation>
    </message>
    <message>
        <source>Could not create the received file.</source>
        <translation>無法建立收到的檔案。</translation>
    </message>
    <message>
        <source>Resuming</source>
        <translation>正在繼續</translation>
    </message>
    <message>
        <source>Invalid file data.</source>
        <translation>檔案資料無效。</translation>
    </message>
    <message>
        <source>Receiving (resumable)</source>
        <translation>正在接收（可繼續）</translation>
    </message>
    <message>
        <source>File verification failed. Select the source again to resume.</source>
        <translation>檔案驗證失敗。請重新選擇來源以繼續。</translation>
    </message>
    <message>
        <source>Receiving next item…</source>
        <translation>正在接收下一個項目…</translation>
    </message>
    <message>
        <source>The source file changed.</source>
        <translation>來源檔案已變更。</translation>
    </message>
    <message>
        <source>The source file changed. Select it again.</source>
        <translation>來源檔案已變更。請重新選擇它。</translation>
    </message>
    <message>
        <source>Waiting to send</source>
        <translation>等待傳送</translation>
    </message>
    <message>
        <source>Paused. Select the same source to resume.</source>
        <translation>已暫停。請選擇相同的來源以繼續。</translation>
    </message>
    <message>
        <source>Paused. Reconnect to the same device to resume.</source>
        <translation>已暫停。請重新連線到同一部裝置以繼續。</translation>
    </message>
    <message>
        <source>Receipt confirmation timed out. Reconnect and select the source again.</source>
        <translation>接收確認逾時。請重新連線並再次選擇來源。</translation>
    </message>
    <message>
        <source>Transfer timed out. Select the source again to resume.</source>
        <translation>傳輸逾時。請重新選擇來源以繼續。</translation>
    </message>
    <message>
        <source>The folder depth, item count or names exceed supported limits.</source>
        <translation>檔案夾層級、項目數量或名稱超出了支援的限制。</translation>
    </message>
    <message>
        <source>Cannot send links or app packages: %1</source>
        <translation>無法傳送連結或應用程式套件：%1</translation>
    </message>
    <message>
        <source>Files cannot exceed 2 GB: %1</source>
        <translation>檔案不能超過 2 GB：%1</translation>
    </message>
    <message>
        <source>Folders cannot exceed 16 GB.</source>
        <translation>檔案夾不能超過 16 GB。</translation>
    </message>
    <message>
        <source>Not connected, or more than 100 items are queued.</source>
        <translation>未連線，或排隊的項目超過 100 個。</translation>
    </message>
    <message>
        <source>Confirming receipt…</source>
        <translation>正在確認接收…</translation>
    </message>
    <message>
        <source>Could not download</source>
        <translation>無法下載</translation>
    </message>
    <message>
        <source>Invalid transfer identifier.</source>
        <translation>傳輸識別碼無效。</translation>
    </message>
    <message>
        <source>Canceled by the other device</source>
        <translation>已被另一部裝置取消</translation>
    </message>
    <message>
        <source>Transfer paused. Select the source again.</source>
        <translation>傳輸已暫停。請重新選擇來源。</translation>
    </message>
    <message>
        <source>Only shared folders are accessible.</source>
        <translation>只能存取共享檔案夾。</translation>
    </message>
    <message>
        <source>The transfer queue is full.</source>
        <translation>傳輸佇列已滿。</translation>
    </message>
    <message>
        <source>Invalid file transfer sequence.</source>
        <translation>檔案傳輸順序無效。</translation>
    </message>
    <message>
        <source>Sending (resumable)</source>
        <translation>正在傳送（可繼續）</translation>
    </message>
    <message>
        <source>The receiving filename or path is too long.</source>
        <translation>接收的檔案名稱或路徑過長。</translation>
    </message>
    <message>
        <source>The connection changed. Select the files to send again.</source>
        <translation>連線已變更。請重新選擇要傳送的檔案。</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to choose a receiving folder.</source>
        <translation>請在另一部裝置上更新 Brimvale，以選擇接收檔案夾。</translation>
    </message>
    <message>
        <source>Wait for the current transfer before deleting files.</source>
        <translation>請等待目前的傳輸完成後再刪除檔案。</translation>
    </message>
    <message>
        <source>The connection changed. Select the files to delete again.</source>
        <translation>連線已變更。請重新選擇要刪除的檔案。</translation>
    </message>
    <message>
        <source>The delete request timed out. Refresh the folder to check which items remain.</source>
        <translation>刪除請求逾時。請重新整理檔案夾以查看還剩哪些項目。</translation>
    </message>
    <message>
        <source>Folder creation timed out.</source>
        <translation>建立檔案夾逾時。</translation>
    </message>
    <message>
        <source>Transfer timed out. Try again.</source>
        <translation>傳輸逾時。請再試一次。</translation>
    </message>
    <message>
        <source>Reading the folder timed out.</source>
        <translation>讀取檔案夾逾時。</translation>
    </message>
    <message>
        <source>The download request timed out.</source>
        <translation>下載請求逾時。</translation>
    </message>
    <message>
        <source>Update the other device to send folders to a selected directory.</source>
        <translation>請更新另一部裝置，以將檔案夾傳送到所選目錄。</translation>
    </message>
    <message>
        <source>Creating folder</source>
        <translation>正在建立檔案夾</translation>
    </message>
    <message>
        <source>Wait for the current transfer before selecting another file.</source>
        <translation>請等待目前的傳輸完成後再選擇其他檔案。</translation>
    </message>
    <message>
        <source>Choose a single file no larger than 2 GB.</source>
        <translation>請選擇一個不超過 2 GB 的檔案。</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to delete remote files.</source>
        <translation>請在另一部裝置上更新 Brimvale，以刪除遠端檔案。</translation>
    </message>
    <message>
        <source>Wait for the current operation before deleting files.</source>
        <translation>請等待目前的操作完成後再刪除檔案。</translation>
    </message>
    <message>
        <source>Select up to 100 items inside a shared folder.</source>
        <translation>請在共享檔案夾中選擇最多 100 個項目。</translation>
    </message>
    <message>
        <source>Invalid file list.</source>
        <translation>檔案列表無效。</translation>
    </message>
    <message>
        <source>Remote deletion is not supported on this connection.</source>
        <translation>此連線不支援遠端刪除。</translation>
    </message>
    <message>
        <source>The delete request changed. Select the files again.</source>
        <translation>刪除請求已變更。請重新選擇檔案。</translation>
    </message>
    <message>
        <source>The other device returned an invalid deletion result.</source>
        <translation>另一部裝置傳回了無效的刪除結果。</translation>
    </message>
    <message>
        <source>Invalid folder destination.</source>
        <translation>檔案夾目的地無效。</translation>
    </message>
    <message>
        <source>Invalid receiving folder path.</source>
        <translation>接收檔案夾路徑無效。</translation>
    </message>
    <message>
        <source>Too many folders share the same name.</source>
        <translation>同名檔案夾過多。</translation>
    </message>
    <message>
        <source>Folder created</source>
        <translation>已建立檔案夾</translation>
    </message>
    <message>
        <source>The other device returned an invalid receiving folder.</source>
        <translation>另一部裝置傳回了無效的接收檔案夾。</translation>
    </message>
    <message>
        <source>Could not delete the selected items.</source>
        <translation>無法刪除所選項目。</translation>
    </message>
    <message>
        <source>Transfer failed</source>
        <translation>傳輸失敗</translation>
    </message>
    <message>
        <source>Could not read the folder.</source>
        <translation>無法讀取檔案夾。</translation>
    </message>
    <message>
        <source>Cannot receive: invalid filename, file exceeds 2 GB, or a download is already active.</source>
        <translation>無法接收：檔案名稱無效、檔案超過 2 GB，或已有下載正在進行。</translation>
    </message>
    <message>
        <source>Could not create the received file. Check available storage.</source>
        <translation>無法建立收到的檔案。請檢查可用儲存空間。</translation>
    </message>
    <message>
        <source>Invalid file transfer sequence. Try again.</source>
        <translation>檔案傳輸順序無效。請再試一次。</translation>
    </message>
    <message>
        <source>Invalid file data. Try again.</source>
        <translation>檔案資料無效。請再試一次。</translation>
    </message>
    <message>
        <source>File verification failed. Send it again.</source>
        <translation>檔案驗證失敗。請重新傳送。</translation>
    </message>
    <message>
        <source>Too many files share the same name. Clean up the receiving folder.</source>
        <translation>同名檔案過多。請清理接收檔案夾。</translation>
    </message>
    <message>
        <source>Could not write to the folder. Check its access in Files.</source>
        <translation>無法寫入該檔案夾。請在「檔案」中檢查其存取權限。</translation>
    </message>
    <message>
        <source>Could not access the folder. Add it again to restore access.</source>
        <translation>無法存取該檔案夾。請重新加入以恢復存取。</translation>
    </message>
    <message>
        <source>Each file must be no larger than 2 GB.</source>
        <translation>每個檔案不能超過 2 GB。</translation>
    </message>
    <message>
        <source>Folders must be no larger than 16 GB.</source>
        <translation>檔案夾不能超過 16 GB。</translation>
    </message>
    <message>
        <source>Select between 1 and 100 items to send.</source>
        <translation>請選擇 1 到 100 個要傳送的項目。</translation>
    </message>
    <message>
        <source>Too many files share the same name.</source>
        <translation>同名檔案過多。</translation>
    </message>
    <message>
        <source>Choose a receiving folder.</source>
        <translation>請選擇接收檔案夾。</translation>
    </message>
    <message>
        <source>Folder names, depth or item count exceed supported limits.</source>
        <translation>檔案夾名稱、層級或項目數量超出了支援的限制。</translation>
    </message>
    <message>
        <source>Select up to 100 files or folders inside a shared folder.</source>
        <translation>請在共享檔案夾中選擇最多 100 個檔案或檔案夾。</translation>
    </message>
    <message>
        <source>The selected path is too long.</source>
        <translation>所選路徑過長。</translation>
    </message>
    <message>
        <source>This computer has no space left for the transfer.</source>
        <translation>這台電腦沒有足夠的空間來完成傳輸。</translation>
    </message>
    <message>
        <source>The other device has no space left for the transfer.</source>
        <translation>另一部裝置沒有足夠的空間來完成傳輸。</translation>
    </message>
    <message>
        <source>This computer has no space left for &quot;%1&quot;.</source>
        <translation>這台電腦沒有足夠的空間存放「%1」。</translation>
    </message>
    <message>
        <source>The other device has no space left for &quot;%1&quot;.</source>
        <translation>另一部裝置沒有足夠的空間存放「%1」。</translation>
    </message>
    <message>
        <source>The other device could not save &quot;%1&quot; (%2).</source>
        <translation>另一部裝置無法儲存「%1」（%2）。</translation>
    </message>
    <message>
        <source>The other device could not read &quot;%1&quot; (%2).</source>
        <translation>另一部裝置無法讀取「%1」（%2）。</translation>
    </message>
    <message>
        <source>The other device could not save &quot;%1&quot;.</source>
        <translation>另一部裝置無法儲存「%1」。</translation>
    </message>
    <message>
        <source>The other device could not read &quot;%1&quot;.</source>
        <translation>另一部裝置無法讀取「%1」。</translation>
    </message>
    <message>
        <source>The other device could not save the transfer (%1).</source>
        <translation>另一部裝置無法儲存傳輸的內容（%1）。</translation>
    </message>
    <message>
        <source>The other device could not read the transfer (%1).</source>
        <translation>另一部裝置無法讀取傳輸的內容（%1）。</translation>
    </message>
    <message>
        <source>The other device could not save the transfer.</source>
        <translation>另一部裝置無法儲存傳輸的內容。</translation>
    </message>
    <message>
        <source>The other device could not read the transfer.</source>
        <translation>另一部裝置無法讀取傳輸的內容。</translation>
    </message>
    <message>
        <source>Deleted %lld items. Could not delete %lld:</source>
        <translation>已刪除 %lld 個項目。無法刪除 %lld 個：</translation>
    </message>
    <message>
        <source>%@: %@</source>
        <translation>%@：%@</translation>
    </message>
    <message>
        <source>And %lld more.</source>
        <translation>另有 %lld 個。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read (%2).</source>
        <translation>無法讀取檔案「%1」（%2）。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written (%2).</source>
        <translation>無法寫入檔案「%1」（%2）。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be removed (%2).</source>
        <translation>無法移除檔案「%1」（%2）。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be moved into place (%2).</source>
        <translation>無法將檔案「%1」移到目標位置（%2）。</translation>
    </message>
    <message>
        <source>The folder of the file &quot;%1&quot; could not be synced (%2).</source>
        <translation>無法同步檔案「%1」所在的檔案夾（%2）。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created (%2).</source>
        <translation>無法建立檔案夾「%1」（%2）。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be read (%2).</source>
        <translation>無法讀取檔案夾「%1」（%2）。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be removed (%2).</source>
        <translation>無法移除檔案夾「%1」（%2）。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be deleted (%2).</source>
        <translation>無法刪除項目「%1」（%2）。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be read (%2).</source>
        <translation>無法讀取項目「%1」（%2）。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be written (%2).</source>
        <translation>無法寫入項目「%1」（%2）。</translation>
    </message>
    <message>
        <source>Retrying: try %d of %d</source>
        <translation>正在重試：第 %d 次，共 %d 次</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: it does not exist.</source>
        <translation>無法讀取檔案「%@」：該檔案不存在。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: Brimvale is not allowed to read it.</source>
        <translation>無法讀取檔案「%@」：Brimvale 無權讀取它。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: it is a folder.</source>
        <translation>無法讀取檔案「%@」：它是一個資料夾。</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: the disk reported an error.</source>
        <translation>無法讀取檔案「%@」：磁碟回報了錯誤。</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken at the start of the body.</source>
        <translation>本文的分塊編碼在本文開頭就已損毀。</translation>
    </message>
    <message>
        <source>To do</source>
        <translation>待辦</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>進行中</translation>
    </message>
    <message>
        <source>Testing</source>
        <translation>測試中</translation>
    </message>
    <message>
        <source>Search branches</source>
        <translation>搜尋分支</translation>
    </message>
    <message>
        <source>Shared text</source>
        <translation>共享文字</translation>
    </message>
    <message>
        <source>Stage %@</source>
        <translation>暫存 %@</translation>
    </message>
    <message>
        <source>Unstage %@</source>
        <translation>取消暫存 %@</translation>
    </message>
    <message>
        <source>Discard %@</source>
        <translation>捨棄 %@</translation>
    </message>
    <message>
        <source>Open Original File…</source>
        <translation>開啟原始檔案…</translation>
    </message>
    <message>
        <source>Open Changed File…</source>
        <translation>開啟更改後的檔案…</translation>
    </message>
    <message>
        <source>Paste as Original</source>
        <translation>貼上為原始文字</translation>
    </message>
    <message>
        <source>Paste as Changed</source>
        <translation>貼上為更改後文字</translation>
    </message>
    <message>
        <source>Clear Original</source>
        <translation>清除原始文字</translation>
    </message>
    <message>
        <source>Clear Changed</source>
        <translation>清除更改後文字</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>新增分頁</translation>
    </message>
    <message>
        <source>Click to record · Esc to cancel</source>
        <translation>按一下以錄製 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Return to record · Esc to cancel</source>
        <translation>按 Return 鍵錄製 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>The authorization code is incorrect, or the encrypted connection could not be established.</source>
        <translation>授權碼不正確，或無法建立加密連線。</translation>
    </message>
    <message>
        <source>Could not connect. Check the authorization code, network, and computer.</source>
        <translation>無法連線。請檢查授權碼、網路和電腦。</translation>
    </message>
    <message>
        <source>Connection timed out. Check local network access, or connect using a VPN IP address.</source>
        <translation>連線逾時。請檢查本機網路存取權限，或使用 VPN IP 位址連線。</translation>
    </message>
    <message>
        <source>The connection was interrupted.</source>
        <translation>連線已中斷。</translation>
    </message>
    <message>
        <source>Another computer paired first. Try again once it disconnects.</source>
        <translation>另一台電腦已先完成配對。請在它中斷連線後再試。</translation>
    </message>
    <message>
        <source>Ultrawide</source>
        <translation>超寬螢幕</translation>
    </message>
    <message>
        <source>Mac displays</source>
        <translation>Apple 顯示器</translation>
    </message>
    <message>
        <source>13-inch MacBook Air</source>
        <translation>13 吋 MacBook Air</translation>
    </message>
    <message>
        <source>15-inch MacBook Air</source>
        <translation>15 吋 MacBook Air</translation>
    </message>
    <message>
        <source>14-inch MacBook Pro</source>
        <translation>14 吋 MacBook Pro</translation>
    </message>
    <message>
        <source>16-inch MacBook Pro</source>
        <translation>16 吋 MacBook Pro</translation>
    </message>
    <message>
        <source>24-inch iMac</source>
        <translation>24 吋 iMac</translation>
    </message>
    <message>
        <source>Split layouts retain full resolution. Quality changes only the bitrate.</source>
        <translation>分割版面保持全解析度，畫質只改變位元速率。</translation>
    </message>
    <message>
        <source>Streams the desktop at up to 1080p and adjusts the bitrate when the connection is busy.</source>
        <translation>以最高 1080p 串流桌面，連線繁忙時自動調整位元速率。</translation>
    </message>
    <message>
        <source>Lower resolution and bitrate for slower networks. Small text may be less clear.</source>
        <translation>降低解析度和位元速率，適合較慢的網路。小字可能不夠清晰。</translation>
    </message>
    <message>
        <source>Full resolution with balanced text clarity and bandwidth use.</source>
        <translation>全解析度，兼顧文字清晰度和頻寬用量。</translation>
    </message>
    <message>
        <source>Full resolution and a higher bitrate for detailed text and images.</source>
        <translation>全解析度和更高位元速率，文字和影像細節更清楚。</translation>
    </message>
    <message>
        <source>Choose the target bitrate and video resolution without changing the desktop’s logical size.</source>
        <translation>選擇目標位元速率和影片解析度，桌面的邏輯尺寸保持不變。</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>畫質</translation>
    </message>
    <message>
        <source>Economy</source>
        <translation>節省頻寬</translation>
    </message>
    <message>
        <source>Target bitrate</source>
        <translation>目標位元速率</translation>
    </message>
    <message>
        <source>Target bitrate in Mbps</source>
        <translation>目標位元速率（Mbps）</translation>
    </message>
    <message>
        <source>Video resolution</source>
        <translation>影片解析度</translation>
    </message>
    <message>
        <source>100% (full resolution)</source>
        <translation>100%（全解析度）</translation>
    </message>
    <message>
        <source>Stream details</source>
        <translation>串流詳細資訊</translation>
    </message>
    <message>
        <source>Video codec</source>
        <translation>影片編碼</translation>
    </message>
    <message>
        <source>Prefer HEVC</source>
        <translation>優先 HEVC</translation>
    </message>
    <message>
        <source>Compatible H.264</source>
        <translation>相容 H.264</translation>
    </message>
    <message>
        <source>Lower frame rates use less bandwidth. Static screens use very little data. Preset bitrates depend on quality, resolution and frame rate; custom bitrate keeps your chosen target. Actual usage varies with content.</source>
        <translation>影格速率越低，佔用頻寬越少。靜止的畫面幾乎不耗流量。預設位元速率取決於畫質、解析度和影格速率；自訂位元速率保持你選擇的目標值。實際用量因內容而異。</translation>
    </message>
    <message>
        <source>Sign Out Without Saving</source>
        <translation>不儲存並登出</translation>
    </message>
    <message>
        <source>Unsaved changes in Git are lost when Brimvale quits.</source>
        <translation>Git 中未儲存的變更會在 Brimvale 結束時遺失。</translation>
    </message>
    <message>
        <source>Unsaved changes in Git are lost when you sign out.</source>
        <translation>Git 中未儲存的變更會在登出時遺失。</translation>
    </message>
    <message>
        <source>Sign out without saving?</source>
        <translation>不儲存就登出嗎？</translation>
    </message>
    <message>
        <source>This file could not be read: it is not text in UTF-8.</source>
        <translation>無法讀取此檔案：它不是 UTF-8 文字。</translation>
    </message>
    <message>
        <source>This file could not be read: it is not text in UTF-16.</source>
        <translation>無法讀取此檔案：它不是 UTF-16 文字。</translation>
    </message>
    <message>
        <source>This file was not opened: it has more rows or columns than a sheet holds (1,048,576 rows and 16,384 columns).</source>
        <translation>未開啟此檔案：它的列或欄超出了一張工作表的容量（1,048,576 列、16,384 欄）。</translation>
    </message>
    <message>
        <source>“%@” was not opened: reading .ods and .xls files needs LibreOffice Calc, which is not installed. Install it (on Debian: sudo apt install libreoffice-calc-nogui) and open the file again.</source>
        <translation>未開啟「%@」：讀取 .ods 和 .xls 檔案需要 LibreOffice Calc，但它尚未安裝。請先安裝（Debian 上：sudo apt install libreoffice-calc-nogui），然後再次開啟此檔案。</translation>
    </message>
    <message>
        <source>“%@” was not opened: it could not be copied for LibreOffice (%@).</source>
        <translation>未開啟「%@」：無法為 LibreOffice 複製它（%@）。</translation>
    </message>
    <message>
        <source>“%@” was not opened: LibreOffice could not read it as a spreadsheet.</source>
        <translation>未開啟「%@」：LibreOffice 無法將它作為試算表讀取。</translation>
    </message>
    <message>
        <source>Choose Files and Folders</source>
        <translation>選擇檔案和資料夾</translation>
    </message>
    <message>
        <source>Choose a Destination Folder</source>
        <translation>選擇目標資料夾</translation>
    </message>
    <message>
        <source>Choose Files to Compare</source>
        <translation>選擇要比較的檔案</translation>
    </message>
    <message>
        <source>This folder is not a Git repository. Choose a folder that holds one, or run “git init” in it in a terminal.</source>
        <translation>此資料夾不是 Git 儲存庫。請選擇包含儲存庫的資料夾，或在終端機中對它執行「git init」。</translation>
    </message>
    <message>
        <source>This is the computer you are using. Connect to another of your computers.</source>
        <translation>這是你正在使用的電腦。請連線到你的另一台電腦。</translation>
    </message>
    <message>
        <source>Enter a target as host:port.</source>
        <translation>請以「主機:連接埠」的形式輸入目標。</translation>
    </message>
    <message>
        <source>Choose or enter a method.</source>
        <translation>請選擇或輸入一個方法。</translation>
    </message>
    <message>
        <source>Add at least one .proto file.</source>
        <translation>請至少加入一個 .proto 檔案。</translation>
    </message>
    <message>
        <source>Request cancelled.</source>
        <translation>請求已取消。</translation>
    </message>
    <message>
        <source>Reopen task: %@</source>
        <translation>重新打開任務：%@</translation>
    </message>
    <message>
        <source>Complete task: %@</source>
        <translation>完成任務：%@</translation>
    </message>
    <message>
        <source>JSON tree</source>
        <translation>JSON 樹</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Read Local Files</source>
        <translation>讀取本機檔案</translation>
    </message>
    <message>
        <source>Delete Request</source>
        <translation>刪除請求</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Delete Files Permanently</source>
        <translation>永久刪除檔案</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>刪除檔案</translation>
    </message>
    <message>
        <source>Reload File</source>
        <translation>重新載入檔案</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>未儲存的變更</translation>
    </message>
    <message>
        <source>Delete Worktree</source>
        <translation>刪除工作樹</translation>
    </message>
    <message>
        <source>Delete Branch</source>
        <translation>刪除分支</translation>
    </message>
    <message>
        <source>Discard All Changes</source>
        <translation>放棄所有變更</translation>
    </message>
    <message>
        <source>Take Over Connection</source>
        <translation>接管連線</translation>
    </message>
    <message>
        <source>Clear Shared Clipboard</source>
        <translation>清除共享剪貼簿</translation>
    </message>
    <message>
        <source>Paste Multiple Lines</source>
        <translation>貼上多行</translation>
    </message>
    <message>
        <source>The Git metadata directory is no longer available.</source>
        <translation>Git 中繼資料目錄已無法使用。</translation>
    </message>
    <message>
        <source>Open the file before saving it.</source>
        <translation>請先開啟檔案再儲存。</translation>
    </message>
    <message>
        <source>A folder or submodule blocks discarding these changes.</source>
        <translation>有資料夾或子模組阻止捨棄這些變更。</translation>
    </message>
    <message>
        <source>Resolve merge conflicts before discarding these changes.</source>
        <translation>請先解決合併衝突，再捨棄這些變更。</translation>
    </message>
    <message>
        <source>Cannot preview a symbolic link outside the repository.</source>
        <translation>無法預覽指向儲存庫之外的符號連結。</translation>
    </message>
    <message>
        <source>The file status changed. Refresh the repository.</source>
        <translation>檔案狀態已變更。請重新整理儲存庫。</translation>
    </message>
    <message>
        <source>Could not compare this branch with its upstream.</source>
        <translation>無法將此分支與其上游進行比較。</translation>
    </message>
    <message>
        <source>More commits would be lost than the review showed. Review the deletion again.</source>
        <translation>將遺失的提交比檢查時顯示的更多。請重新檢查要刪除的內容。</translation>
    </message>
    <message>
        <source>The worktree branch is not fully merged. Merge it before deleting its worktree and branch.</source>
        <translation>工作樹的分支尚未完全合併。請先合併，再刪除其工作樹和分支。</translation>
    </message>
    <message>
        <source>Create a branch for this detached commit before removing its worktree.</source>
        <translation>請先為這個分離的提交建立分支，再移除其工作樹。</translation>
    </message>
    <message>
        <source>Removed the worktree, but could not update the repository list.</source>
        <translation>已移除工作樹，但無法更新儲存庫清單。</translation>
    </message>
    <message>
        <source>Removed the worktree, but kept its branch because it could not be deleted.</source>
        <translation>已移除工作樹，但其分支無法刪除，因此保留了它。</translation>
    </message>
    <message>
        <source>Removed the worktree from Git, but some of its files could not be deleted. Remove the folder in your file manager.</source>
        <translation>已從 Git 中移除工作樹，但其中部分檔案無法刪除。請在檔案管理員中移除該資料夾。</translation>
    </message>
    <message>
        <source>Invalid branch name.</source>
        <translation>分支名稱無效。</translation>
    </message>
    <message>
        <source>Switch to a local branch first.</source>
        <translation>請先切換到本機分支。</translation>
    </message>
    <message>
        <source>Choose a valid origin branch.</source>
        <translation>請選擇有效的 origin 分支。</translation>
    </message>
    <message>
        <source>A local branch with this name has no upstream. Set its upstream first.</source>
        <translation>同名的本機分支沒有上游。請先設定其上游。</translation>
    </message>
    <message>
        <source>A local branch with this name tracks a different branch. Check its upstream first.</source>
        <translation>同名的本機分支追蹤的是另一個分支。請先檢查其上游。</translation>
    </message>
    <message>
        <source>This operation is unavailable for the current branch.</source>
        <translation>此操作不適用於目前分支。</translation>
    </message>
    <message>
        <source>A filter setting of this repository cannot be turned off for a remote request.</source>
        <translation>此儲存庫的一項篩選器設定無法在遠端要求中關閉。</translation>
    </message>
    <message>
        <source>Invalid request.</source>
        <translation>要求無效。</translation>
    </message>
    <message>
        <source>This repository is no longer in the list. Add its folder again.</source>
        <translation>此儲存庫已不在清單中。請重新加入它的資料夾。</translation>
    </message>
    <message>
        <source>Unsupported Git operation. Update Brimvale on both computers.</source>
        <translation>不支援此 Git 操作。請在兩台電腦上都更新 Brimvale。</translation>
    </message>
    <message>
        <source>Another branch is an alias of this branch. Delete the alias first.</source>
        <translation>另一個分支是此分支的別名。請先刪除該別名。</translation>
    </message>
    <message>
        <source>This branch is checked out in a worktree. Delete the worktree instead.</source>
        <translation>此分支已在一個工作樹中簽出。請改為刪除該工作樹。</translation>
    </message>
    <message>
        <source>Choose items to delete.</source>
        <translation>請選擇要刪除的項目。</translation>
    </message>
    <message>
        <source>The main or currently selected worktree cannot be deleted. Select another worktree first.</source>
        <translation>無法刪除主要工作樹或目前選取的工作樹。請先選擇另一個工作樹。</translation>
    </message>
    <message>
        <source>Choose a worktree to delete.</source>
        <translation>請選擇要刪除的工作樹。</translation>
    </message>
    <message>
        <source>A file or folder named “%1” already exists. Choose a different folder name or parent folder.</source>
        <translation>已存在名為「%1」的檔案或資料夾。請選擇其他資料夾名稱或上層資料夾。</translation>
    </message>
    <message>
        <source>Cloned to %1, but could not save the repository list. Use Add folder to add it.</source>
        <translation>已複製到 %1，但無法儲存儲存庫清單。請使用「加入檔案夾」加入它。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is a Git repository of its own and was not staged. Add it as a submodule with an external Git tool, or move it out.</source>
        <translation>資料夾「%1」本身是一個 Git 儲存庫，未被暫存。請用外部 Git 工具將它加入為子模組，或將它移出。</translation>
    </message>
    <message>
        <source>Switching would leave %1 commits of the detached HEAD on no branch. Use New branch first to keep them on a branch.</source>
        <translation>切換後，分離的 HEAD 上的 %1 個提交將不在任何分支上。請先使用「新增分支」將它們保留在分支上。</translation>
    </message>
    <message>
        <source>Switching would leave 1 commit of the detached HEAD on no branch. Use New branch first to keep it on a branch.</source>
        <translation>切換後，分離的 HEAD 上的 1 個提交將不在任何分支上。請先使用「新增分支」將它保留在分支上。</translation>
    </message>
    <message>
        <source>Rename these items for compatibility with Windows.</source>
        <translation>請重新命名這些項目，以便與 Windows 相容。</translation>
    </message>
    <message>
        <source>The archive contains an unsafe path.</source>
        <translation>壓縮檔包含不安全的路徑。</translation>
    </message>
    <message>
        <source>Only regular files and folders can be processed.</source>
        <translation>只能處理一般檔案和資料夾。</translation>
    </message>
    <message>
        <source>File names conflict after ignoring case or normalizing Unicode.</source>
        <translation>忽略大小寫或正規化 Unicode 後，檔案名稱會衝突。</translation>
    </message>
    <message>
        <source>An input file changed during processing. Try again.</source>
        <translation>處理期間有輸入檔案發生了變更。請再試一次。</translation>
    </message>
    <message>
        <source>The file contents do not match the archive format.</source>
        <translation>檔案內容與壓縮檔格式不符。</translation>
    </message>
    <message>
        <source>The archive is incomplete or damaged.</source>
        <translation>壓縮檔不完整或已損毀。</translation>
    </message>
    <message>
        <source>This archive is password protected.</source>
        <translation>此壓縮檔受密碼保護。</translation>
    </message>
    <message>
        <source>Split archives are not supported.</source>
        <translation>不支援分割壓縮檔。</translation>
    </message>
    <message>
        <source>Self-extracting archives are not supported.</source>
        <translation>不支援自解壓縮檔。</translation>
    </message>
    <message>
        <source>ZIPX compression methods are not supported.</source>
        <translation>不支援 ZIPX 壓縮方法。</translation>
    </message>
    <message>
        <source>Choose a TAR.GZ archive instead of a standalone GZ file.</source>
        <translation>請選擇 TAR.GZ 壓縮檔，而不是單獨的 GZ 檔案。</translation>
    </message>
    <message>
        <source>This archive variant is not supported.</source>
        <translation>不支援此壓縮檔變體。</translation>
    </message>
    <message>
        <source>Choose a ZIP filename encoding and try again.</source>
        <translation>請選擇 ZIP 檔案名稱編碼，然後再試一次。</translation>
    </message>
    <message>
        <source>Brimvale could not access the selected file or folder.</source>
        <translation>Brimvale 無法存取所選的檔案或資料夾。</translation>
    </message>
    <message>
        <source>Choose another location. This drive cannot save the result safely.</source>
        <translation>請選擇其他位置。此磁碟機無法安全地儲存結果。</translation>
    </message>
    <message>
        <source>There is not enough free space to complete the operation.</source>
        <translation>可用空間不足，無法完成操作。</translation>
    </message>
    <message>
        <source>This archive exceeds the extraction size or item limit.</source>
        <translation>此壓縮檔超出了解壓縮的大小或項目數限制。</translation>
    </message>
    <message>
        <source>An item already exists at the destination.</source>
        <translation>目的地已存在同名項目。</translation>
    </message>
    <message>
        <source>The file could not be read or saved.</source>
        <translation>無法讀取或儲存該檔案。</translation>
    </message>
    <message>
        <source>The URL is not valid.</source>
        <translation>URL 無效。</translation>
    </message>
    <message>
        <source>This URL scheme is not supported for this protocol.</source>
        <translation>此通訊協定不支援該 URL 配置。</translation>
    </message>
    <message>
        <source>GET and HEAD requests can&apos;t include a body. Choose another method or set the body to None.</source>
        <translation>GET 和 HEAD 要求不能包含內文。請選擇其他方法，或將內文設為「無」。</translation>
    </message>
    <message>
        <source>A selected file can&apos;t be read.</source>
        <translation>有一個所選檔案無法讀取。</translation>
    </message>
    <message>
        <source>The message is not valid for the selected format.</source>
        <translation>訊息不符合所選格式。</translation>
    </message>
    <message>
        <source>Enter a URL.</source>
        <translation>請輸入 URL。</translation>
    </message>
    <message>
        <source>The method can only hold letters, digits and the symbols HTTP allows.</source>
        <translation>方法只能包含字母、數字和 HTTP 允許的符號。</translation>
    </message>
    <message>
        <source>A header can&apos;t be sent: its name must be a single word and its value can&apos;t hold line breaks.</source>
        <translation>有一個標頭無法傳送：其名稱必須是單一字詞，值不能包含換行。</translation>
    </message>
    <message>
        <source>The response is larger than the 256 MB limit.</source>
        <translation>回應超過了 256 MB 的上限。</translation>
    </message>
    <message>
        <source>The server did not return an HTTP response.</source>
        <translation>伺服器沒有傳回 HTTP 回應。</translation>
    </message>
    <message>
        <source>The response is not a GraphQL introspection result.</source>
        <translation>該回應不是 GraphQL 自我檢查結果。</translation>
    </message>
    <message>
        <source>A cURL option is missing its value.</source>
        <translation>一個 cURL 選項缺少值。</translation>
    </message>
    <message>
        <source>Paste a command that starts with curl.</source>
        <translation>請貼上以 curl 開頭的命令。</translation>
    </message>
    <message>
        <source>The command has an unterminated quote.</source>
        <translation>該命令中有未閉合的引號。</translation>
    </message>
    <message>
        <source>The command doesn&apos;t include a URL.</source>
        <translation>該命令中沒有 URL。</translation>
    </message>
    <message>
        <source>The body is incomplete: it shows what arrived before the error.</source>
        <translation>內文不完整：顯示的是出錯前收到的部分。</translation>
    </message>
    <message>
        <source>The body is shown as received: its content encoding &quot;%1&quot; is not one the debugger can decode.</source>
        <translation>內文依收到的原樣顯示：除錯工具無法解碼其內容編碼「%1」。</translation>
    </message>
    <message>
        <source>The server answered %1 without a new address, so the redirect was not followed.</source>
        <translation>伺服器回應了 %1，但沒有提供新位址，因此未跟隨重新導向。</translation>
    </message>
    <message>
        <source>The downloads queue closed.</source>
        <translation>下載佇列已關閉。</translation>
    </message>
    <message>
        <source>Timed out while reading video information.</source>
        <translation>讀取影片資訊時逾時。</translation>
    </message>
    <message>
        <source>aria2 could not be started.</source>
        <translation>無法啟動 aria2。</translation>
    </message>
    <message>
        <source>aria2 sent an unexpected response.</source>
        <translation>aria2 傳回了非預期的回應。</translation>
    </message>
    <message>
        <source>No free local port for aria2.</source>
        <translation>沒有可供 aria2 使用的閒置本機連接埠。</translation>
    </message>
    <message>
        <source>The private aria2 settings could not be written.</source>
        <translation>無法寫入 aria2 的私人設定。</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>發生了未知錯誤。</translation>
    </message>
    <message>
        <source>This folder contains another worktree or the shared Git directory.</source>
        <translation>此檔案夾中包含另一個工作樹或共用的 Git 目錄。</translation>
    </message>
    <message>
        <source>The worktree changed after the review. Review the deletion again.</source>
        <translation>工作樹在檢查後有了變化。請重新檢查要刪除的內容。</translation>
    </message>
    <message>
        <source>Showing the first 250 files and branches. Use an external Git tool for larger repositories.</source>
        <translation>僅顯示前 250 個檔案和分支。更大的儲存庫請使用外部 Git 工具。</translation>
    </message>
    <message>
        <source>Choose a path inside the selected repository.</source>
        <translation>請選擇所選儲存庫內的路徑。</translation>
    </message>
    <message>
        <source>The repository folder is no longer available.</source>
        <translation>儲存庫檔案夾已無法使用。</translation>
    </message>
    <message>
        <source>Git metadata cannot be opened.</source>
        <translation>無法開啟 Git 中繼資料。</translation>
    </message>
    <message>
        <source>The file or folder path changed. Refresh the directory and try again.</source>
        <translation>檔案或檔案夾的路徑已改變。請重新整理目錄後再試一次。</translation>
    </message>
    <message>
        <source>Only regular files without links can be opened.</source>
        <translation>只能開啟不含連結的一般檔案。</translation>
    </message>
    <message>
        <source>grpcurl exited with status %1.</source>
        <translation>grpcurl 以狀態 %1 結束。</translation>
    </message>
    <message>
        <source>This is a binary file. A text preview is unavailable.</source>
        <translation>這是二進位檔案，無法預覽文字。</translation>
    </message>
    <message>
        <source>…Preview truncated</source>
        <translation>…預覽已截斷</translation>
    </message>
    <message>
        <source>%1$@ Recovery files are in %2$@.</source>
        <translation>%1$@復原檔案位於 %2$@。</translation>
    </message>
    <message>
        <source>The remote branch has commits this branch does not have. Pull first, then push again.</source>
        <translation>遠端分支有此分支沒有的提交。請先拉取，然後再次推送。</translation>
    </message>
    <message>
        <source>The remote repository refused your credentials. Check your user name and password, token or SSH key, then try again.</source>
        <translation>遠端儲存庫拒絕了你的憑證。請檢查你的使用者名稱和密碼、權杖或 SSH 金鑰，然後重試。</translation>
    </message>
    <message>
        <source>The remote repository was not found at its address. Check the address with “git remote -v” in a terminal.</source>
        <translation>在其位址處找不到遠端儲存庫。請在終端機中用「git remote -v」檢查位址。</translation>
    </message>
    <message>
        <source>Could not reach the remote repository. Check your network connection and the remote’s address, then try again.</source>
        <translation>無法連線到遠端儲存庫。請檢查你的網路連線和遠端儲存庫的位址，然後重試。</translation>
    </message>
    <message>
        <source>Pushing to the remote repository failed. Git’s message is below.</source>
        <translation>推送到遠端儲存庫失敗。Git 的訊息如下。</translation>
    </message>
    <message>
        <source>Pulling from the remote repository failed. Git’s message is below.</source>
        <translation>從遠端儲存庫拉取失敗。Git 的訊息如下。</translation>
    </message>
    <message>
        <source>Fetching from the remote repository failed. Git’s message is below.</source>
        <translation>從遠端儲存庫擷取失敗。Git 的訊息如下。</translation>
    </message>
    <message>
        <source>Informational</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Redirection</source>
        <translation>重新導向</translation>
    </message>
    <message>
        <source>Client Error</source>
        <translation>用戶端錯誤</translation>
    </message>
    <message>
        <source>Server Error</source>
        <translation>伺服器錯誤</translation>
    </message>
    <message>
        <source>aria2 found nothing it can download in this link. Copy the whole link again and add it.</source>
        <translation>aria2 在此連結中找不到可以下載的內容。請重新拷貝完整的連結後再加入。</translation>
    </message>
    <message>
        <source>Magnet link</source>
        <translation>磁力連結</translation>
    </message>
    <message>
        <source>“%1” has unsaved changes.</source>
        <translation>「%1」有未儲存的變更。</translation>
    </message>
    <message>
        <source>There is no connection to the sign-in service. Check that this computer is online, then retry.</source>
        <translation>無法連線到登入服務。請檢查這台電腦是否已連上網路，然後重試。</translation>
    </message>
    <message>
        <source>The verification could not be loaded. Retry, or try again later.</source>
        <translation>無法載入驗證。請重試，或稍後再試。</translation>
    </message>
    <message>
        <source>Back to Account</source>
        <translation>返回帳號</translation>
    </message>
    <message>
        <source>Response details</source>
        <translation>回應詳細資訊</translation>
    </message>
    <message>
        <source>Response headers</source>
        <translation>回應標頭</translation>
    </message>
    <message>
        <source>Request details</source>
        <translation>請求詳細資訊</translation>
    </message>
    <message>
        <source>Request headers</source>
        <translation>請求標頭</translation>
    </message>
    <message>
        <source>Close tab %@</source>
        <translation>關閉標籤頁 %@</translation>
    </message>
    <message>
        <source>Check out %@</source>
        <translation>檢出 %@</translation>
    </message>
    <message>
        <source>Switch to %@</source>
        <translation>切換到 %@</translation>
    </message>
    <message>
        <source>Delete worktree and local branch %@</source>
        <translation>刪除工作樹和本機分支 %@</translation>
    </message>
    <message>
        <source>Delete local branch %@</source>
        <translation>刪除本機分支 %@</translation>
    </message>
    <message>
        <source>History layout</source>
        <translation>歷史版面</translation>
    </message>
    <message>
        <source>Repository views</source>
        <translation>儲存庫檢視</translation>
    </message>
    <message>
        <source>Repository: %@</source>
        <translation>儲存庫：%@</translation>
    </message>
    <message>
        <source>Branch: %@</source>
        <translation>分支：%@</translation>
    </message>
    <message>
        <source>Terminal tabs</source>
        <translation>終端機標籤頁</translation>
    </message>
    <message>
        <source>Click a display or press Return to record · Esc to cancel</source>
        <translation>點按一個顯示器或按 Return 鍵以錄製 · 按 Esc 取消</translation>
    </message>
    <message>
        <source>Brimvale could not write the changes of these to the disk.</source>
        <translation>Brimvale 無法把以下各項的變更寫入磁碟。</translation>
    </message>
    <message>
        <source>Free some space on the disk and quit again to keep them; quitting now loses them.</source>
        <translation>請釋放磁碟空間後再結束以保留這些變更；現在結束會遺失它們。</translation>
    </message>
    <message>
        <source>The screenshot is saved as “%@”.</source>
        <translation>截圖已儲存為「%@」。</translation>
    </message>
    <message>
        <source>Recent captures shows it but cannot keep it yet, because Brimvale’s data folder could not be written. Free some space on that disk; it is kept as soon as it can be.</source>
        <translation>「最近的擷取內容」中已顯示它，但由於無法寫入 Brimvale 的資料檔案夾，暫時還不能儲存。請釋放該磁碟的空間；一旦可以寫入，就會儲存。</translation>
    </message>
    <message>
        <source>Could not start the recording.</source>
        <translation>無法開始錄製。</translation>
    </message>
    <message>
        <source>Could not start the recording because the disk is full. Free some space on it, then record again.</source>
        <translation>無法開始錄製，因為磁碟已滿。請釋放一些空間，然後再錄製。</translation>
    </message>
    <message>
        <source>Use %1 or %2 instead of %3.</source>
        <translation>請使用 %1 或 %2，而不是 %3。</translation>
    </message>
    <message>
        <source>This name is longer than this computer allows for a file name (255 bytes). Shorten it, then try again.</source>
        <translation>此名稱超出了這台電腦允許的檔案名稱長度（255 個位元組）。請縮短後再試。</translation>
    </message>
    <message>
        <source>A folder can’t be opened here. Drop a .json file instead.</source>
        <translation>此處無法打開檔案夾。請改為拖入一個 .json 檔案。</translation>
    </message>
    <message>
        <source>This folder holds Brimvale&apos;s own data, which is kept apart from your files. Choose another folder.</source>
        <translation>此資料夾存放 Brimvale 自己的資料，與你的檔案分開保存。請選擇其他資料夾。</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>“%1$@” in %2$@</source>
        <translation>%2$@ 中的「%1$@」</translation>
    </message>
    <message>
        <source>“%1$@” (opened from %2$@) in %3$@</source>
        <translation>%3$@ 中的「%1$@」（從 %2$@ 開啟）</translation>
    </message>
    <message>
        <source>%1$@; %2$@</source>
        <translation>%1$@；%2$@</translation>
    </message>
    <message>
        <source>Brimvale closed before these edits were saved. They are kept, and their page offers them to restore or discard: %@.</source>
        <translation>Brimvale 在儲存這些編輯之前關閉了。它們已保留，可在各自的頁面上還原或捨棄：%@。</translation>
    </message>
</context>
</TS>

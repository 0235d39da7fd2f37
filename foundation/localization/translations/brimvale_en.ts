<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Show in Finder</source>
        <translation>Show in Files</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Open Settings</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>This computer</translation>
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
        <translation>Refresh tasks (Ctrl+R)</translation>
    </message>
    <message>
        <source>Press ⌘↩ to send.</source>
        <translation>Press Ctrl+Enter to send.</translation>
    </message>
    <message>
        <source>⌘-click to select pages. Drag to reorder. Double-click to read.</source>
        <translation>Ctrl-click to select pages. Drag to reorder. Double-click to read.</translation>
    </message>
    <message>
        <source>Return to This Mac</source>
        <translation>Return to this computer</translation>
    </message>
    <message>
        <source>Control Another Mac</source>
        <translation>Control Another Computer</translation>
    </message>
    <message>
        <source>Choose how this Mac will share input.</source>
        <translation>Choose how this computer will share input.</translation>
    </message>
    <message>
        <source>Enter the login password for this Mac.</source>
        <translation>Enter the login password for this computer.</translation>
    </message>
    <message>
        <source>Saved on this Mac</source>
        <translation>Saved on this computer</translation>
    </message>
    <message>
        <source>Saved only on this Mac</source>
        <translation>Saved only on this computer</translation>
    </message>
    <message>
        <source>Utilities run on this Mac.</source>
        <translation>Utilities run on this computer.</translation>
    </message>
    <message>
        <source>Texts are compared on this Mac.</source>
        <translation>Texts are compared on this computer.</translation>
    </message>
    <message>
        <source>Scanning your Mac…</source>
        <translation>Scanning your computer…</translation>
    </message>
    <message>
        <source>Small tools for your Mac.</source>
        <translation>Small tools for your computer.</translation>
    </message>
    <message>
        <source>Controlling %@. Press %@ to return to this Mac.</source>
        <translation>Controlling %@. Press %@ to return to this computer.</translation>
    </message>
    <message>
        <source>Select the other Mac to connect.</source>
        <translation>Select the other computer to connect.</translation>
    </message>
    <message>
        <source>Allow Screen Recording in System Settings to capture your screen.</source>
        <translation>Allow Screen Recording in Settings to capture your screen.</translation>
    </message>
    <message>
        <source>Allow Screen Recording access in System Settings, then try again.</source>
        <translation>Allow Screen Recording access in Settings, then try again.</translation>
    </message>
    <message>
        <source>Allow Microphone access in System Settings, or continue without the microphone.</source>
        <translation>Allow Microphone access in Settings, or continue without the microphone.</translation>
    </message>
    <message>
        <source>Allow Brimvale to use Bluetooth in System Settings, then try again.</source>
        <translation>Allow Brimvale to use Bluetooth in Settings, then try again.</translation>
    </message>
    <message>
        <source>Connection diagnostics</source>
        <translation>Connection diagnostics</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Start recording on both devices, try the connection, then export a file from each device.</source>
        <translation>Start recording on both devices, try the connection, then export a file from each device.</translation>
    </message>
    <message>
        <source>Recording connection events</source>
        <translation>Recording connection events</translation>
    </message>
    <message>
        <source>Recording is off</source>
        <translation>Recording is off</translation>
    </message>
    <message numerus="yes">
        <source>%lld events saved</source>
        <translation>
            <numerusform>%lld event saved</numerusform>
            <numerusform>%lld events saved</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>Start new recording</source>
        <translation>Start new recording</translation>
    </message>
    <message>
        <source>Export diagnostics…</source>
        <translation>Export diagnostics…</translation>
    </message>
    <message>
        <source>Recording stops after 30 minutes. Up to 6,000 recent events are kept locally for 24 hours and survive an app restart. Starting a new recording replaces the previous one.</source>
        <translation>Recording stops after 30 minutes. Up to 6,000 recent events are kept locally for 24 hours and survive an app restart. Starting a new recording replaces the previous one.</translation>
    </message>
    <message>
        <source>Exports include connection timing, network interface types and path checks. Network addresses are replaced with tags. Passwords, sign-in tokens, authorization codes and screen contents are excluded. Files are shared only when you export them.</source>
        <translation>Exports include connection timing, network interface types and path checks. Network addresses are replaced with tags. Passwords, sign-in tokens, authorization codes and screen contents are excluded. Files are shared only when you export them.</translation>
    </message>
    <message>
        <source>The recording could not be saved locally. Export it before quitting the app.</source>
        <translation>The recording could not be saved locally. Export it before quitting the app.</translation>
    </message>
    <message>
        <source>Delete recording</source>
        <translation>Delete recording</translation>
    </message>
    <message>
        <source>Delete this recording?</source>
        <translation>Delete this recording?</translation>
    </message>
    <message>
        <source>There is no recent recording to export. Start a new recording and try again.</source>
        <translation>There is no recent recording to export. Start a new recording and try again.</translation>
    </message>
    <message>
        <source>Could not export the recording. Please choose another location and try again.</source>
        <translation>Could not export the recording. Please choose another location and try again.</translation>
    </message>
    <message>
        <source>Diagnostics exported. Share the files from both devices together.</source>
        <translation>Diagnostics exported. Share the files from both devices together.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Connected to %@</source>
        <translation>Connected to %@</translation>
    </message>
    <message>
        <source>Controlling %@</source>
        <translation>Controlling %@</translation>
    </message>
    <message>
        <source>Preparing %@</source>
        <translation>Preparing %@</translation>
    </message>
    <message>
        <source>Updated from %@</source>
        <translation>Updated from %@</translation>
    </message>
    <message>
        <source>Could not start remote control: %@</source>
        <translation>Could not start remote control: %@</translation>
    </message>
    <message>
        <source>Compress &amp; Extract</source>
        <translation>Compress &amp; Extract</translation>
    </message>
    <message>
        <source>Text Compare</source>
        <translation>Text Compare</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Drop files, folders, or archives to choose an operation automatically.</source>
        <translation>Drop files, folders, or archives to choose an operation automatically.</translation>
    </message>
    <message>
        <source>Drop here</source>
        <translation>Drop here</translation>
    </message>
    <message>
        <source>Choose Files or Folders…</source>
        <translation>Choose Files or Folders…</translation>
    </message>
    <message>
        <source>Add More…</source>
        <translation>Add More…</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>This selection includes both files and archives.</source>
        <translation>This selection includes both files and archives.</translation>
    </message>
    <message>
        <source>Compress All</source>
        <translation>Compress All</translation>
    </message>
    <message>
        <source>Extract Archives Only</source>
        <translation>Extract Archives Only</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>Archive name</translation>
    </message>
    <message>
        <source>ZIP filename encoding</source>
        <translation>ZIP filename encoding</translation>
    </message>
    <message>
        <source>Automatic (ZIP encoding)</source>
        <translation>Automatic (ZIP encoding)</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>Change…</translation>
    </message>
    <message>
        <source>Each archive is extracted into a folder with the same name.</source>
        <translation>Each archive is extracted into a folder with the same name.</translation>
    </message>
    <message>
        <source>Switch to Compression</source>
        <translation>Switch to Compression</translation>
    </message>
    <message>
        <source>Archive progress</source>
        <translation>Archive progress</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Files are processed on this Mac.</source>
        <translation>Files are processed on this computer.</translation>
    </message>
    <message>
        <source>Drop more archives</source>
        <translation>Drop more archives</translation>
    </message>
    <message>
        <source>Drop more files or folders</source>
        <translation>Drop more files or folders</translation>
    </message>
    <message>
        <source>To compress · %lld</source>
        <translation>To compress · %lld</translation>
    </message>
    <message>
        <source>To extract · %lld</source>
        <translation>To extract · %lld</translation>
    </message>
    <message>
        <source>Selected items · %lld</source>
        <translation>Selected items · %lld</translation>
    </message>
    <message>
        <source>Extract to</source>
        <translation>Extract to</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>Beside each archive</source>
        <translation>Beside each archive</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Start Extraction</source>
        <translation>Start Extraction</translation>
    </message>
    <message>
        <source>Start Compression</source>
        <translation>Start Compression</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <source>Processing…</source>
        <translation>Processing…</translation>
    </message>
    <message>
        <source>Remove %@</source>
        <translation>Remove %@</translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation>Keep Both</translation>
    </message>
    <message>
        <source>Change Location…</source>
        <translation>Change Location…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Files larger than 10 MB can&apos;t be compared.</source>
        <translation>Files larger than 10 MB can&apos;t be compared.</translation>
    </message>
    <message>
        <source>This file doesn&apos;t contain readable text.</source>
        <translation>This file doesn&apos;t contain readable text.</translation>
    </message>
    <message>
        <source>The file couldn&apos;t be opened.</source>
        <translation>The file couldn&apos;t be opened.</translation>
    </message>
    <message>
        <source>Comparison options</source>
        <translation>Comparison options</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Compare two texts or code snippets side by side.</source>
        <translation>Compare two texts or code snippets side by side.</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Ignore leading and trailing whitespace</source>
        <translation>Ignore leading and trailing whitespace</translation>
    </message>
    <message>
        <source>Ignore all whitespace</source>
        <translation>Ignore all whitespace</translation>
    </message>
    <message>
        <source>Ignore case</source>
        <translation>Ignore case</translation>
    </message>
    <message>
        <source>Ignore blank lines</source>
        <translation>Ignore blank lines</translation>
    </message>
    <message>
        <source>Collapse unchanged lines</source>
        <translation>Collapse unchanged lines</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Swap</translation>
    </message>
    <message>
        <source>Swap Original and Changed</source>
        <translation>Swap Original and Changed</translation>
    </message>
    <message>
        <source>Clear both sides</source>
        <translation>Clear both sides</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>Comparing…</translation>
    </message>
    <message>
        <source>No differences</source>
        <translation>No differences</translation>
    </message>
    <message>
        <source>Previous Change (⌥⌘↑)</source>
        <translation>Previous Change (Ctrl+Alt+Up)</translation>
    </message>
    <message>
        <source>Previous Change</source>
        <translation>Previous Change</translation>
    </message>
    <message>
        <source>Next Change (⌥⌘↓)</source>
        <translation>Next Change (Ctrl+Alt+Down)</translation>
    </message>
    <message>
        <source>Next Change</source>
        <translation>Next Change</translation>
    </message>
    <message>
        <source>Type or paste text, or drop a file here.</source>
        <translation>Type or paste text, or drop a file here.</translation>
    </message>
    <message>
        <source>Add text to both sides to compare.</source>
        <translation>Add text to both sides to compare.</translation>
    </message>
    <message>
        <source>Edit Texts</source>
        <translation>Edit Texts</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dismiss</translation>
    </message>
    <message>
        <source>Previous or next change: ⌥⌘↑ ⌥⌘↓</source>
        <translation>Previous or next change: Ctrl+Alt+Up, Ctrl+Alt+Down</translation>
    </message>
    <message>
        <source>%lld added</source>
        <translation>%lld added</translation>
    </message>
    <message>
        <source>%lld removed</source>
        <translation>%lld removed</translation>
    </message>
    <message>
        <source>%lld modified</source>
        <translation>%lld modified</translation>
    </message>
    <message>
        <source>The clipboard contains no text.</source>
        <translation>The clipboard contains no text.</translation>
    </message>
    <message>
        <source>Change %lld of %lld</source>
        <translation>Change %lld of %lld</translation>
    </message>
    <message>
        <source>1 change</source>
        <translation>1 change</translation>
    </message>
    <message>
        <source>%lld changes</source>
        <translation>%lld changes</translation>
    </message>
    <message>
        <source>1 line</source>
        <translation>1 line</translation>
    </message>
    <message>
        <source>%lld lines</source>
        <translation>%lld lines</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>Mixed</translation>
    </message>
    <message>
        <source>Line endings differ: Original uses %@, Changed uses %@.</source>
        <translation>Line endings differ: Original uses %@, Changed uses %@.</translation>
    </message>
    <message>
        <source>No line break at the end of Changed.</source>
        <translation>No line break at the end of Changed.</translation>
    </message>
    <message>
        <source>No line break at the end of Original.</source>
        <translation>No line break at the end of Original.</translation>
    </message>
    <message>
        <source>The two texts are identical.</source>
        <translation>The two texts are identical.</translation>
    </message>
    <message>
        <source>Some differences are hidden by the current options.</source>
        <translation>Some differences are hidden by the current options.</translation>
    </message>
    <message>
        <source>Only the line endings differ.</source>
        <translation>Only the line endings differ.</translation>
    </message>
    <message>
        <source>Only the line break at the end differs.</source>
        <translation>Only the line break at the end differs.</translation>
    </message>
    <message>
        <source>Changes in the file</source>
        <translation>Changes in the file</translation>
    </message>
    <message>
        <source>Change overview</source>
        <translation>Change overview</translation>
    </message>
    <message numerus="yes">
        <source>%lld unchanged lines</source>
        <translation>
            <numerusform>%lld unchanged line</numerusform>
            <numerusform>%lld unchanged lines</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy Original Line</source>
        <translation>Copy Original Line</translation>
    </message>
    <message>
        <source>Edit Original at Line %lld</source>
        <translation>Edit Original at Line %lld</translation>
    </message>
    <message>
        <source>Copy Changed Line</source>
        <translation>Copy Changed Line</translation>
    </message>
    <message>
        <source>Edit Changed at Line %lld</source>
        <translation>Edit Changed at Line %lld</translation>
    </message>
    <message>
        <source>Show unchanged lines</source>
        <translation>Show unchanged lines</translation>
    </message>
    <message>
        <source>Long line shortened</source>
        <translation>Long line shortened</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Reopen task</source>
        <translation>Reopen task</translation>
    </message>
    <message>
        <source>Complete task</source>
        <translation>Complete task</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>Close %@</source>
        <translation>Close %@</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Add notes…</source>
        <translation>Add notes…</translation>
    </message>
    <message>
        <source>Brimvale</source>
        <translation>Brimvale</translation>
    </message>
    <message>
        <source>APP INFORMATION</source>
        <translation>APP INFORMATION</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>App version</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>Could not save your session securely. Check Keychain access and try again.</source>
        <translation>Could not save your session securely. Check that the desktop&apos;s password store is running and unlocked, then try again.</translation>
    </message>
    <message>
        <source>Retry Keychain access</source>
        <translation>Retry the password store</translation>
    </message>
    <message>
        <source>Awaiting confirmation</source>
        <translation>Awaiting confirmation</translation>
    </message>
    <message>
        <source>Account deletion accepted</source>
        <translation>Account deletion accepted</translation>
    </message>
    <message>
        <source>Account access and device permissions have been revoked.</source>
        <translation>Account access and device permissions have been revoked.</translation>
    </message>
    <message>
        <source>Personal account and device data have been removed.</source>
        <translation>Personal account and device data have been removed.</translation>
    </message>
    <message>
        <source>Personal account and device data are scheduled for removal by %@.</source>
        <translation>Personal account and device data are scheduled for removal by %@.</translation>
    </message>
    <message>
        <source>Connections on this device are closed. The service has not yet confirmed the deletion result.</source>
        <translation>Connections on this device are closed. The service has not yet confirmed the deletion result.</translation>
    </message>
    <message>
        <source>Finish local cleanup</source>
        <translation>Finish local cleanup</translation>
    </message>
    <message>
        <source>Check deletion status</source>
        <translation>Check deletion status</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Signed-in devices</source>
        <translation>Signed-in devices</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Send Feedback</source>
        <translation>Send Feedback</translation>
    </message>
    <message>
        <source>Default storage folder</source>
        <translation>Default storage folder</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Delete account</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>Terms</translation>
    </message>
    <message>
        <source>There are task changes waiting to upload. Cancel and refresh Tasks to upload them first, or sign out and keep them on this device for this account. Remote connections on this device will end.</source>
        <translation>There are task changes waiting to upload. Cancel and refresh Tasks to upload them first, or sign out and keep them on this device for this account. Remote connections on this device will end.</translation>
    </message>
    <message>
        <source>Remote connections on this device will end.</source>
        <translation>Remote connections on this device will end.</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>Manage your account and the devices signed in to it.</source>
        <translation>Manage your account and the devices signed in to it.</translation>
    </message>
    <message>
        <source>Account service is unavailable. Existing connections can continue.</source>
        <translation>Account service is unavailable. Existing connections can continue.</translation>
    </message>
    <message>
        <source>Record and export connection attempts</source>
        <translation>Record and export connection attempts</translation>
    </message>
    <message numerus="yes">
        <source>%lld devices</source>
        <translation>
            <numerusform>%lld device</numerusform>
            <numerusform>%lld devices</numerusform>
        </translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>No signed-in devices to display. Refresh to try again.</source>
        <translation>No signed-in devices to display. Refresh to try again.</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>This device</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>·</source>
        <translation>·</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Sign out of this device?</source>
        <translation>Sign out of this device?</translation>
    </message>
    <message>
        <source>Sign this device out of your account?</source>
        <translation>Sign this device out of your account?</translation>
    </message>
    <message>
        <source>Sign out %@</source>
        <translation>Sign out %@</translation>
    </message>
    <message>
        <source>Add image</source>
        <translation>Add image</translation>
    </message>
    <message>
        <source>Feedback submitted</source>
        <translation>Feedback submitted</translation>
    </message>
    <message>
        <source>Thank you for your feedback. We’ll follow up by email.</source>
        <translation>Thank you for your feedback. We’ll follow up by email.</translation>
    </message>
    <message>
        <source>Share a suggestion or tell us about a problem.</source>
        <translation>Share a suggestion or tell us about a problem.</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Up to 3 images, 3 MB each. PNG, JPEG, WebP or HEIC.</source>
        <translation>Up to 3 images, 3 MB each. PNG, JPEG or WebP.</translation>
    </message>
    <message>
        <source>Reading image…</source>
        <translation>Reading image…</translation>
    </message>
    <message>
        <source>We’ll reply to your account email.</source>
        <translation>We’ll reply to your account email.</translation>
    </message>
    <message>
        <source>Submit feedback</source>
        <translation>Submit feedback</translation>
    </message>
    <message>
        <source>%lld / 2,000</source>
        <translation>%lld / 2,000</translation>
    </message>
    <message>
        <source>Image %lld</source>
        <translation>Image %lld</translation>
    </message>
    <message>
        <source>Remove image</source>
        <translation>Remove image</translation>
    </message>
    <message>
        <source>Submitting…</source>
        <translation>Submitting…</translation>
    </message>
    <message>
        <source>language.system_default</source>
        <translation>System default</translation>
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
        <translation>System default</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Language for the app UI</source>
        <translation>Language for the app UI</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>Rename device</source>
        <translation>Rename device</translation>
    </message>
    <message>
        <source>Choose a name to show on your account’s device list.</source>
        <translation>Choose a name to show on your account’s device list.</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Use 1–80 characters without control characters.</source>
        <translation>Use 1–80 characters without control characters.</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>Resend code</source>
        <translation>Resend code</translation>
    </message>
    <message>
        <source>Resend in %llds</source>
        <translation>Resend in %llds</translation>
    </message>
    <message>
        <source>Sign in to Brimvale</source>
        <translation>Sign in to Brimvale</translation>
    </message>
    <message>
        <source>Use the same email on every device.</source>
        <translation>Use the same email on every device.</translation>
    </message>
    <message>
        <source>Sign in again to restore your session.</source>
        <translation>Sign in again to restore your session.</translation>
    </message>
    <message>
        <source>Sign in again</source>
        <translation>Sign in again</translation>
    </message>
    <message>
        <source>Connect to restore your session or finish signing out.</source>
        <translation>Connect to restore your session or finish signing out.</translation>
    </message>
    <message>
        <source>Use a different account</source>
        <translation>Use a different account</translation>
    </message>
    <message>
        <source>Sign in to the same account to restore your session.</source>
        <translation>Sign in to the same account to restore your session.</translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation>Continue with Apple</translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation>Continue with Google</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>Email address</translation>
    </message>
    <message>
        <source>Enter a valid email address.</source>
        <translation>Enter a valid email address.</translation>
    </message>
    <message>
        <source>Send code</source>
        <translation>Send code</translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation>Check your email</translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation>6-digit code</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>Use another email</source>
        <translation>Use another email</translation>
    </message>
    <message>
        <source>Signing in…</source>
        <translation>Signing in…</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Terms of Service</translation>
    </message>
    <message>
        <source>Enter the 6-digit code sent to %@.</source>
        <translation>Enter the 6-digit code sent to %@.</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>Sign in with email</translation>
    </message>
    <message>
        <source>Keep Editing</source>
        <translation>Keep Editing</translation>
    </message>
    <message>
        <source>Quit Without Saving</source>
        <translation>Quit Without Saving</translation>
    </message>
    <message>
        <source>Brimvale could not finish saving changes in these editors.</source>
        <translation>Brimvale could not finish saving changes in these editors.</translation>
    </message>
    <message>
        <source>Quit without saving?</source>
        <translation>Quit without saving?</translation>
    </message>
    <message>
        <source>Saving changes before quitting…</source>
        <translation>Saving changes before quitting…</translation>
    </message>
    <message>
        <source>Quitting Brimvale</source>
        <translation>Quitting Brimvale</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Remote app</source>
        <translation>Remote app</translation>
    </message>
    <message>
        <source>This part of Brimvale is not available yet.</source>
        <translation>This part of Brimvale is not available yet.</translation>
    </message>
    <message>
        <source>Keep awake</source>
        <translation>Keep awake</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>What would you like to view?</source>
        <translation>What would you like to view?</translation>
    </message>
    <message>
        <source>Use Git repositories or transfer files without opening a remote screen.</source>
        <translation>Use Git repositories or transfer files without opening a remote screen.</translation>
    </message>
    <message>
        <source>Recent apps</source>
        <translation>Recent apps</translation>
    </message>
    <message>
        <source>No recent apps yet</source>
        <translation>No recent apps yet</translation>
    </message>
    <message>
        <source>Apps you open appear here with their saved display and quality settings.</source>
        <translation>Apps you open appear here with their saved display and quality settings.</translation>
    </message>
    <message>
        <source>Open %@ using its last display and quality settings</source>
        <translation>Open %@ using its last display and quality settings</translation>
    </message>
    <message>
        <source>Preparing desktop…</source>
        <translation>Preparing desktop…</translation>
    </message>
    <message>
        <source>Opening app…</source>
        <translation>Opening app…</translation>
    </message>
    <message>
        <source>Choose content</source>
        <translation>Choose content</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Closing a remote screen keeps this computer connected.</source>
        <translation>Closing a remote screen keeps this computer connected.</translation>
    </message>
    <message>
        <source>Prevents idle sleep and locking while Brimvale runs.</source>
        <translation>Prevents idle sleep and locking while Brimvale runs.</translation>
    </message>
    <message>
        <source>Paused until you sign in</source>
        <translation>Paused until you sign in</translation>
    </message>
    <message>
        <source>Paused while the desktop is unavailable</source>
        <translation>Paused while the desktop is unavailable</translation>
    </message>
    <message>
        <source>Could not keep this computer awake</source>
        <translation>Could not keep this computer awake</translation>
    </message>
    <message>
        <source>macOS could not enable Keep awake (%@). Try again.</source>
        <translation>The desktop could not enable Keep awake (%@). Try again.</translation>
    </message>
    <message>
        <source>macOS could not release a Keep awake request. Try again.</source>
        <translation>The desktop could not release a Keep awake request. Try again.</translation>
    </message>
    <message>
        <source>Mind Map</source>
        <translation>Mind Map</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Whiteboard</translation>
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
        <translation>Note</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Screen Recording</translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation>Display Settings</translation>
    </message>
    <message>
        <source>Bluetooth Keyboard &amp; Mouse</source>
        <translation>Bluetooth Keyboard &amp; Mouse</translation>
    </message>
    <message>
        <source>Keyboard &amp; Mouse over the Local Network</source>
        <translation>Keyboard &amp; Mouse over the Local Network</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Translation</translation>
    </message>
    <message>
        <source>JSON Formatter</source>
        <translation>JSON Formatter</translation>
    </message>
    <message>
        <source>API Debugger</source>
        <translation>API Debugger</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Container Manager</source>
        <translation>Container Manager</translation>
    </message>
    <message>
        <source>Disk Cleanup</source>
        <translation>Disk Cleanup</translation>
    </message>
    <message>
        <source>Permission guide</source>
        <translation>Permission guide</translation>
    </message>
    <message>
        <source>Close permission guide</source>
        <translation>Close permission guide</translation>
    </message>
    <message>
        <source>Drag Brimvale to the Screen &amp; System Audio Recording list above.</source>
        <translation>This desktop asks no permission for screen capture.</translation>
    </message>
    <message>
        <source>Open Screen &amp; System Audio Recording in System Settings, then drag Brimvale into that list.</source>
        <translation>This desktop asks no permission for screen capture; on Wayland it asks each time a capture starts.</translation>
    </message>
    <message>
        <source>Drag Brimvale to the System Audio Recording Only list above.</source>
        <translation>This desktop asks no permission for system audio.</translation>
    </message>
    <message>
        <source>Open System Audio Recording Only in System Settings, then drag Brimvale into that list.</source>
        <translation>This desktop asks no permission for system audio.</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Accessibility.</source>
        <translation>Open Accessibility in Settings and switch on an assistive feature, so Brimvale can read other applications&apos; controls.</translation>
    </message>
    <message>
        <source>Open Privacy &amp; Security → Accessibility in System Settings, then drag Brimvale into that list.</source>
        <translation>Open Accessibility in Settings and switch on an assistive feature, so Brimvale can read other applications&apos; controls.</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Full Disk Access.</source>
        <translation>This desktop asks no permission for file access: Brimvale reads what your account may read.</translation>
    </message>
    <message>
        <source>Open Full Disk Access in System Settings, then drag Brimvale into that list.</source>
        <translation>This desktop asks no permission for file access: Brimvale reads what your account may read.</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Input Monitoring.</source>
        <translation>This desktop asks no permission for watching keys.</translation>
    </message>
    <message>
        <source>Open Input Monitoring in System Settings, then drag Brimvale into that list.</source>
        <translation>This desktop asks no permission for watching keys.</translation>
    </message>
    <message>
        <source>Choose version</source>
        <translation>Choose version</translation>
    </message>
    <message>
        <source>Collapse Office</source>
        <translation>Collapse Office</translation>
    </message>
    <message>
        <source>Expand Office</source>
        <translation>Expand Office</translation>
    </message>
    <message>
        <source>Collapse utilities</source>
        <translation>Collapse utilities</translation>
    </message>
    <message>
        <source>Expand utilities</source>
        <translation>Expand utilities</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Expanded</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Collapsed</translation>
    </message>
    <message>
        <source>My Mac</source>
        <translation>My Computer</translation>
    </message>
    <message>
        <source>Remote session active</source>
        <translation>Remote session active</translation>
    </message>
    <message>
        <source>Remote devices</source>
        <translation>Remote devices</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>This computer</translation>
    </message>
    <message>
        <source>Git repositories</source>
        <translation>Git repositories</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>File transfer</source>
        <translation>File transfer</translation>
    </message>
    <message>
        <source>Shared Clipboard</source>
        <translation>Shared Clipboard</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Office</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>Utilities</translation>
    </message>
    <message>
        <source>%@ is not available in this version of Brimvale yet.</source>
        <translation>%@ is not available in this version of Brimvale yet.</translation>
    </message>
    <message>
        <source>Update Brimvale</source>
        <translation>Update Brimvale</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Update now</translation>
    </message>
    <message>
        <source>Remind me tomorrow</source>
        <translation>Remind me tomorrow</translation>
    </message>
    <message>
        <source>Update could not start</source>
        <translation>Update could not start</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Use default destination</source>
        <translation>Use default destination</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 match</translation>
    </message>
    <message>
        <source>%lld matches</source>
        <translation>%lld matches</translation>
    </message>
    <message>
        <source>Brimvale keeps your session in the desktop&apos;s password store, which is not available. Start or unlock it (for example GNOME Keyring or KWallet), then choose Retry.</source>
        <translation>Brimvale keeps your session in the desktop&apos;s password store, which is not available. Start or unlock it (for example GNOME Keyring or KWallet), then choose Retry.</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Removed</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Keep %@</source>
        <translation>Keep %@</translation>
    </message>
    <message>
        <source>Shared Clipboards Differ</source>
        <translation>Shared Clipboards Differ</translation>
    </message>
    <message>
        <source>Choose which content to keep. The other device will be overwritten and synced.</source>
        <translation>Choose which content to keep. The other device will be overwritten and synced.</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copy text</translation>
    </message>
    <message>
        <source>Paste at cursor</source>
        <translation>Paste at cursor</translation>
    </message>
    <message>
        <source>Clear text</source>
        <translation>Clear text</translation>
    </message>
    <message>
        <source>Clear all shared text</source>
        <translation>Clear all shared text</translation>
    </message>
    <message>
        <source>Type or paste Markdown…</source>
        <translation>Type or paste Markdown…</translation>
    </message>
    <message>
        <source>Syncing shared text…</source>
        <translation>Syncing shared text…</translation>
    </message>
    <message>
        <source>Clear shared clipboard?</source>
        <translation>Clear shared clipboard?</translation>
    </message>
    <message>
        <source>This clears the shared text on this device and the connected computer.</source>
        <translation>This clears the shared text on this device and the connected computer.</translation>
    </message>
    <message>
        <source>This clears the saved shared clipboard text on this device.</source>
        <translation>This clears the saved shared clipboard text on this device.</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to sync Shared Clipboard.</source>
        <translation>Update Brimvale on the other device to sync Shared Clipboard.</translation>
    </message>
    <message>
        <source>Waiting for the other device…</source>
        <translation>Waiting for the other device…</translation>
    </message>
    <message>
        <source>Unexpected end of input; expected &apos;%@&apos;.</source>
        <translation>Unexpected end of input; expected &apos;%@&apos;.</translation>
    </message>
    <message>
        <source>Expected a value but found %@.</source>
        <translation>Expected a value but found %@.</translation>
    </message>
    <message>
        <source>Expected a double-quoted key but found %@.</source>
        <translation>Expected a double-quoted key but found %@.</translation>
    </message>
    <message>
        <source>Expected &apos;,&apos; or &apos;%@&apos; but found %@.</source>
        <translation>Expected &apos;,&apos; or &apos;%@&apos; but found %@.</translation>
    </message>
    <message>
        <source>Trailing comma before &apos;%@&apos; is not allowed.</source>
        <translation>Trailing comma before &apos;%@&apos; is not allowed.</translation>
    </message>
    <message>
        <source>Expected &apos;%@&apos; but found &apos;%@&apos;.</source>
        <translation>Expected &apos;%@&apos; but found &apos;%@&apos;.</translation>
    </message>
    <message>
        <source>Control character %@ must be escaped in strings.</source>
        <translation>Control character %@ must be escaped in strings.</translation>
    </message>
    <message>
        <source>Invalid escape sequence %@.</source>
        <translation>Invalid escape sequence %@.</translation>
    </message>
    <message>
        <source>Unexpected %@ in number.</source>
        <translation>Unexpected %@ in number.</translation>
    </message>
    <message>
        <source>%@ is not a valid JSON number.</source>
        <translation>%@ is not a valid JSON number.</translation>
    </message>
    <message>
        <source>JSON literals are lowercase; use %@ instead of %@.</source>
        <translation>JSON literals are lowercase; use %@ instead of %@.</translation>
    </message>
    <message>
        <source>Unexpected %@; expected a string, number, object, array, true, false, or null.</source>
        <translation>Unexpected %@; expected a string, number, object, array, true, false, or null.</translation>
    </message>
    <message>
        <source>Nesting is deeper than %@ levels.</source>
        <translation>Nesting is deeper than %@ levels.</translation>
    </message>
    <message>
        <source>The input is empty.</source>
        <translation>The input is empty.</translation>
    </message>
    <message>
        <source>Unexpected end of input; expected a value.</source>
        <translation>Unexpected end of input; expected a value.</translation>
    </message>
    <message>
        <source>Strings must use double quotes, not single quotes.</source>
        <translation>Strings must use double quotes, not single quotes.</translation>
    </message>
    <message>
        <source>Curly quotes are not valid; use straight double quotes.</source>
        <translation>Curly quotes are not valid; use straight double quotes.</translation>
    </message>
    <message>
        <source>Object keys must be double-quoted strings.</source>
        <translation>Object keys must be double-quoted strings.</translation>
    </message>
    <message>
        <source>Comments are not allowed in JSON.</source>
        <translation>Comments are not allowed in JSON.</translation>
    </message>
    <message>
        <source>Missing &apos;:&apos; after object key.</source>
        <translation>Missing &apos;:&apos; after object key.</translation>
    </message>
    <message>
        <source>Unterminated string; missing closing double quote.</source>
        <translation>Unterminated string; missing closing double quote.</translation>
    </message>
    <message>
        <source>Strings cannot contain line breaks; add the closing quote or write \n.</source>
        <translation>Strings cannot contain line breaks; add the closing quote or write \n.</translation>
    </message>
    <message>
        <source>Invalid Unicode escape; expected four hex digits after \u.</source>
        <translation>Invalid Unicode escape; expected four hex digits after \u.</translation>
    </message>
    <message>
        <source>Numbers cannot have leading zeros.</source>
        <translation>Numbers cannot have leading zeros.</translation>
    </message>
    <message>
        <source>Numbers cannot start with &apos;+&apos;.</source>
        <translation>Numbers cannot start with &apos;+&apos;.</translation>
    </message>
    <message>
        <source>Numbers need a digit before the decimal point.</source>
        <translation>Numbers need a digit before the decimal point.</translation>
    </message>
    <message>
        <source>Expected a digit after &apos;-&apos;.</source>
        <translation>Expected a digit after &apos;-&apos;.</translation>
    </message>
    <message>
        <source>Expected a digit after the decimal point.</source>
        <translation>Expected a digit after the decimal point.</translation>
    </message>
    <message>
        <source>Expected a digit in the exponent.</source>
        <translation>Expected a digit in the exponent.</translation>
    </message>
    <message>
        <source>Unexpected data after the root value.</source>
        <translation>Unexpected data after the root value.</translation>
    </message>
    <message>
        <source>Missing comma between object members.</source>
        <translation>Missing comma between object members.</translation>
    </message>
    <message>
        <source>Missing comma between array elements.</source>
        <translation>Missing comma between array elements.</translation>
    </message>
    <message>
        <source>The file is larger than 32 MB.</source>
        <translation>The file is larger than 32 MB.</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text.</source>
        <translation>The file is not UTF-8 text.</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>The clipboard does not contain text.</source>
        <translation>The clipboard does not contain text.</translation>
    </message>
    <message>
        <source>There is no valid JSON to copy.</source>
        <translation>There is no valid JSON to copy.</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>There is no valid JSON to save.</source>
        <translation>There is no valid JSON to save.</translation>
    </message>
    <message>
        <source>Format, validate and explore JSON.</source>
        <translation>Format, validate and explore JSON.</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Paste or type JSON, or drop a .json file here.</source>
        <translation>Paste or type JSON, or drop a .json file here.</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>Plain text (*.txt *.text)</source>
        <translation>Plain text (*.txt *.text)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Formatted JSON appears here.</source>
        <translation>Formatted JSON appears here.</translation>
    </message>
    <message>
        <source>Tree and text views update as you type.</source>
        <translation>Tree and text views update as you type.</translation>
    </message>
    <message>
        <source>Fix the error to see the result.</source>
        <translation>Fix the error to see the result.</translation>
    </message>
    <message>
        <source>Go to Error</source>
        <translation>Go to Error</translation>
    </message>
    <message>
        <source>Validating…</source>
        <translation>Validating…</translation>
    </message>
    <message>
        <source>Paste, type, or open JSON to validate it.</source>
        <translation>Paste, type, or open JSON to validate it.</translation>
    </message>
    <message>
        <source>Valid JSON</source>
        <translation>Valid JSON</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Tree</source>
        <translation>Tree</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Copy Formatted JSON</source>
        <translation>Copy Formatted JSON</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>Expand All</translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation>Collapse All</translation>
    </message>
    <message>
        <source>Indent</source>
        <translation>Indent</translation>
    </message>
    <message>
        <source>2 Spaces</source>
        <translation>2 Spaces</translation>
    </message>
    <message>
        <source>4 Spaces</source>
        <translation>4 Spaces</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Minify</source>
        <translation>Minify</translation>
    </message>
    <message>
        <source>Sort Keys</source>
        <translation>Sort Keys</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Array</source>
        <translation>Array</translation>
    </message>
    <message>
        <source>String</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>Boolean</translation>
    </message>
    <message>
        <source>Null</source>
        <translation>Null</translation>
    </message>
    <message>
        <source>Line %@, column %@ (offset %@)</source>
        <translation>Line %@, column %@ (offset %@)</translation>
    </message>
    <message>
        <source>Nodes: %@</source>
        <translation>Nodes: %@</translation>
    </message>
    <message>
        <source>Depth: %@</source>
        <translation>Depth: %@</translation>
    </message>
    <message>
        <source>Showing %@ of %@ nodes</source>
        <translation>Showing %@ of %@ nodes</translation>
    </message>
    <message>
        <source>JSON input</source>
        <translation>JSON input</translation>
    </message>
    <message>
        <source>Copy Value</source>
        <translation>Copy Value</translation>
    </message>
    <message>
        <source>Copy Key</source>
        <translation>Copy Key</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copy Path</translation>
    </message>
    <message>
        <source>Sync status unavailable · Update the remote app</source>
        <translation>Sync status unavailable · Update the remote app</translation>
    </message>
    <message>
        <source>Branch not on origin · Publish to share it</source>
        <translation>Branch not on origin · Publish to share it</translation>
    </message>
    <message>
        <source>Branches have diverged</source>
        <translation>Branches have diverged</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>Up to date</translation>
    </message>
    <message>
        <source>Changes to sync</source>
        <translation>Changes to sync</translation>
    </message>
    <message>
        <source>No upstream · Push to set tracking</source>
        <translation>No upstream · Push to set tracking</translation>
    </message>
    <message>
        <source>No origin remote</source>
        <translation>No origin remote</translation>
    </message>
    <message>
        <source>Upstream unavailable · Fetch to refresh</source>
        <translation>Upstream unavailable · Fetch to refresh</translation>
    </message>
    <message>
        <source>Detached HEAD · Select a local branch to sync</source>
        <translation>Detached HEAD · Select a local branch to sync</translation>
    </message>
    <message>
        <source>Create the first commit to sync</source>
        <translation>Create the first commit to sync</translation>
    </message>
    <message>
        <source>Sync status unavailable</source>
        <translation>Sync status unavailable</translation>
    </message>
    <message>
        <source>%lld to push · %lld to pull</source>
        <translation>%lld to push · %lld to pull</translation>
    </message>
    <message>
        <source>Fetched %@</source>
        <translation>Fetched %@</translation>
    </message>
    <message>
        <source>Fetch to update remote status</source>
        <translation>Fetch to update remote status</translation>
    </message>
    <message>
        <source>Tracking %@ · %@</source>
        <translation>Tracking %@ · %@</translation>
    </message>
    <message>
        <source>Paste multiple lines into Terminal?</source>
        <translation>Paste multiple lines into Terminal?</translation>
    </message>
    <message>
        <source>The pasted text may run commands immediately.</source>
        <translation>The pasted text may run commands immediately.</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Starting Terminal…</source>
        <translation>Starting Terminal…</translation>
    </message>
    <message>
        <source>Projects and Folders</source>
        <translation>Projects and Folders</translation>
    </message>
    <message>
        <source>Add Project or Folder…</source>
        <translation>Add Project or Folder…</translation>
    </message>
    <message>
        <source>Locate Folder…</source>
        <translation>Locate Folder…</translation>
    </message>
    <message>
        <source>Remove Project</source>
        <translation>Remove Project</translation>
    </message>
    <message>
        <source>New Terminal Tab</source>
        <translation>New Terminal Tab</translation>
    </message>
    <message>
        <source>Split Right</source>
        <translation>Split Right</translation>
    </message>
    <message>
        <source>Leave Terminal</source>
        <translation>Leave Terminal</translation>
    </message>
    <message>
        <source>Split Down</source>
        <translation>Split Down</translation>
    </message>
    <message>
        <source>Rename Tab</source>
        <translation>Rename Tab</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>Close Tab</translation>
    </message>
    <message>
        <source>Folder Unavailable</source>
        <translation>Folder Unavailable</translation>
    </message>
    <message>
        <source>No Terminal Tabs</source>
        <translation>No Terminal Tabs</translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation>Home Folder</translation>
    </message>
    <message>
        <source>Shell </source>
        <translation>Shell </translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>Remove this terminal project?</source>
        <translation>Remove this terminal project?</translation>
    </message>
    <message>
        <source>This will close the terminal sessions for </source>
        <translation>This will close the terminal sessions for </translation>
    </message>
    <message>
        <source>Tab Name</source>
        <translation>Tab Name</translation>
    </message>
    <message>
        <source>The terminal directory is unavailable.</source>
        <translation>The terminal directory is unavailable.</translation>
    </message>
    <message>
        <source>New Terminal in Home Folder</source>
        <translation>New Terminal in Home Folder</translation>
    </message>
    <message>
        <source>Open in Terminal</source>
        <translation>Open in Terminal</translation>
    </message>
    <message>
        <source>Show or Hide Command History</source>
        <translation>Show or Hide Command History</translation>
    </message>
    <message>
        <source>Command History</source>
        <translation>Command History</translation>
    </message>
    <message>
        <source>Command History Options</source>
        <translation>Command History Options</translation>
    </message>
    <message>
        <source>Search History</source>
        <translation>Search History</translation>
    </message>
    <message>
        <source>Insert at Cursor</source>
        <translation>Insert at Cursor</translation>
    </message>
    <message>
        <source>Remove from History</source>
        <translation>Remove from History</translation>
    </message>
    <message>
        <source>Command history stays in this Mac’s Application Support folder. It isn’t synced or backed up.</source>
        <translation>Command history stays in this computer’s data folder. It isn’t synced or backed up.</translation>
    </message>
    <message>
        <source>Command history and suggestions work with zsh. This terminal uses %@.</source>
        <translation>Command history and suggestions work with zsh. This terminal uses %@.</translation>
    </message>
    <message>
        <source>Commands you run in the terminal appear here. Click one to insert it at the cursor.</source>
        <translation>Commands you run in the terminal appear here. Click one to insert it at the cursor.</translation>
    </message>
    <message>
        <source>Saving new commands is off.</source>
        <translation>Saving new commands is off.</translation>
    </message>
    <message>
        <source>No matching commands.</source>
        <translation>No matching commands.</translation>
    </message>
    <message>
        <source>· %lld times</source>
        <translation>· %lld times</translation>
    </message>
    <message>
        <source>Insert at the cursor</source>
        <translation>Insert at the cursor</translation>
    </message>
    <message>
        <source>Save New Commands</source>
        <translation>Save New Commands</translation>
    </message>
    <message>
        <source>Clear History…</source>
        <translation>Clear History…</translation>
    </message>
    <message>
        <source>Clear command history?</source>
        <translation>Clear command history?</translation>
    </message>
    <message>
        <source>This removes every saved command. It can’t be undone.</source>
        <translation>This removes every saved command. It can’t be undone.</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Clear History</translation>
    </message>
    <message>
        <source>Hide Command History</source>
        <translation>Hide Command History</translation>
    </message>
    <message>
        <source>Show Command History</source>
        <translation>Show Command History</translation>
    </message>
    <message>
        <source>Remote control off</source>
        <translation>Remote control off</translation>
    </message>
    <message>
        <source>Setup required</source>
        <translation>Setup required</translation>
    </message>
    <message>
        <source>Ready to connect</source>
        <translation>Ready to connect</translation>
    </message>
    <message>
        <source>Allow your other devices to connect to this computer.</source>
        <translation>Allow your other devices to connect to this computer.</translation>
    </message>
    <message>
        <source>Allow remote control</source>
        <translation>Allow remote control</translation>
    </message>
    <message>
        <source>LAN address</source>
        <translation>LAN address</translation>
    </message>
    <message>
        <source>For manual connections.</source>
        <translation>For manual connections.</translation>
    </message>
    <message>
        <source>Change code</source>
        <translation>Change code</translation>
    </message>
    <message>
        <source>End remote control</source>
        <translation>End remote control</translation>
    </message>
    <message>
        <source>Privacy Screen</source>
        <translation>Privacy Screen</translation>
    </message>
    <message>
        <source>Lock now</source>
        <translation>Lock now</translation>
    </message>
    <message>
        <source>Cover this computer’s displays when a controller connects, or lock now while keeping apps running. Use this computer’s login password to uncover them.</source>
        <translation>Cover this computer’s displays when a controller connects, or lock now while keeping apps running. Use this computer’s login password to uncover them.</translation>
    </message>
    <message>
        <source>Git from connected devices</source>
        <translation>Git from connected devices</translation>
    </message>
    <message>
        <source>Lets a connected device add and clone repositories on this computer. You confirm each one.</source>
        <translation>Lets a connected device add and clone repositories on this computer. You confirm each one.</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Share your screen and app windows.</source>
        <translation>Share your screen and app windows.</translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>Allow clicks, typing, and window control.</source>
        <translation>Allow clicks, typing, and window control.</translation>
    </message>
    <message>
        <source>No local address available</source>
        <translation>No local address available</translation>
    </message>
    <message>
        <source>Authorization code</source>
        <translation>Authorization code</translation>
    </message>
    <message>
        <source>Enter on your other device.</source>
        <translation>Enter on your other device.</translation>
    </message>
    <message>
        <source>Permissions required</source>
        <translation>Permissions required</translation>
    </message>
    <message>
        <source>Grant permissions below.</source>
        <translation>Grant permissions below.</translation>
    </message>
    <message>
        <source>Remote control is off</source>
        <translation>Remote control is off</translation>
    </message>
    <message>
        <source>Turn on remote control to see the code.</source>
        <translation>Turn on remote control to see the code.</translation>
    </message>
    <message>
        <source>Privacy Screen is on</source>
        <translation>Privacy Screen is on</translation>
    </message>
    <message>
        <source>Granted</source>
        <translation>Granted</translation>
    </message>
    <message>
        <source>No display available</source>
        <translation>No display available</translation>
    </message>
    <message>
        <source>Title must be %lld characters or fewer.</source>
        <translation>Title must be %lld characters or fewer.</translation>
    </message>
    <message>
        <source>Notes must be %lld characters or fewer.</source>
        <translation>Notes must be %lld characters or fewer.</translation>
    </message>
    <message>
        <source>Name must be %lld characters or fewer.</source>
        <translation>Name must be %lld characters or fewer.</translation>
    </message>
    <message>
        <source>Sign in to manage your tasks.</source>
        <translation>Sign in to manage your tasks.</translation>
    </message>
    <message>
        <source>Enter a task title.</source>
        <translation>Enter a task title.</translation>
    </message>
    <message>
        <source>Enter a name.</source>
        <translation>Enter a name.</translation>
    </message>
    <message>
        <source>A %@ with this name already exists.</source>
        <translation>A %@ with this name already exists.</translation>
    </message>
    <message>
        <source>Could not save tasks on this device. Check available storage and try again.</source>
        <translation>Could not save tasks on this device. Check available storage and try again.</translation>
    </message>
    <message>
        <source>Could not read saved tasks. Your local file has been preserved.</source>
        <translation>Could not read saved tasks. Your local file has been preserved.</translation>
    </message>
    <message>
        <source>Could not upload. Your changes are saved on this device. </source>
        <translation>Could not upload. Your changes are saved on this device. </translation>
    </message>
    <message>
        <source>Could not refresh. Existing tasks have been kept. </source>
        <translation>Could not refresh. Existing tasks have been kept. </translation>
    </message>
    <message>
        <source>Could not upload this change.</source>
        <translation>Could not upload this change.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Rendering preview…</source>
        <translation>Rendering preview…</translation>
    </message>
    <message>
        <source>Edit Markdown</source>
        <translation>Edit Markdown</translation>
    </message>
    <message>
        <source>Preview Markdown</source>
        <translation>Preview Markdown</translation>
    </message>
    <message>
        <source>Could not load Markdown preview.</source>
        <translation>Could not load Markdown preview.</translation>
    </message>
    <message>
        <source>Markdown preview stopped. Switch to Edit and reopen Preview.</source>
        <translation>Markdown preview stopped. Switch to Edit and reopen Preview.</translation>
    </message>
    <message>
        <source>Could not render Markdown: </source>
        <translation>Could not render Markdown: </translation>
    </message>
    <message>
        <source>New Terminal</source>
        <translation>New Terminal</translation>
    </message>
    <message>
        <source>Search repositories</source>
        <translation>Search repositories</translation>
    </message>
    <message>
        <source>Couldn’t load Git repositories.</source>
        <translation>Couldn’t load Git repositories.</translation>
    </message>
    <message>
        <source>No local Git repositories added.</source>
        <translation>No local Git repositories added.</translation>
    </message>
    <message>
        <source>No matching repositories.</source>
        <translation>No matching repositories.</translation>
    </message>
    <message>
        <source>Show Command Suggestions</source>
        <translation>Show Command Suggestions</translation>
    </message>
    <message>
        <source>Command Suggestions</source>
        <translation>Command Suggestions</translation>
    </message>
    <message>
        <source>↓ Select   ⏎ Insert   ⎋ Hide</source>
        <translation>↓ Select   ⏎ Insert   ⎋ Hide</translation>
    </message>
    <message>
        <source>Ready to start local shell.</source>
        <translation>Ready to start local shell.</translation>
    </message>
    <message>
        <source>Starting %@…</source>
        <translation>Starting %@…</translation>
    </message>
    <message>
        <source>Local shell failed: %@</source>
        <translation>Local shell failed: %@</translation>
    </message>
    <message>
        <source>Running %@.</source>
        <translation>Running %@.</translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <translation>Disconnected.</translation>
    </message>
    <message>
        <source>Local shell exited with code %lld.</source>
        <translation>Local shell exited with code %lld.</translation>
    </message>
    <message>
        <source>Note changes could not be saved. Discard the unsaved edits and sign out?</source>
        <translation>Note changes could not be saved. Discard the unsaved edits and sign out?</translation>
    </message>
    <message>
        <source>Brimvale Privacy Screen</source>
        <translation>Brimvale Privacy Screen</translation>
    </message>
    <message>
        <source>Login password</source>
        <translation>Login password</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>Enter the login password for this computer.</source>
        <translation>Enter the login password for this computer.</translation>
    </message>
    <message>
        <source>Click or press a key to unlock.</source>
        <translation>Click or press a key to unlock.</translation>
    </message>
    <message>
        <source>Try again in a moment.</source>
        <translation>Try again in a moment.</translation>
    </message>
    <message>
        <source>Could not verify the login password.</source>
        <translation>Could not verify the login password.</translation>
    </message>
    <message>
        <source>Remote content</source>
        <translation>Remote content</translation>
    </message>
    <message>
        <source>End the current control session before choosing other content.</source>
        <translation>End the current control session before choosing other content.</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>App Windows</source>
        <translation>App Windows</translation>
    </message>
    <message>
        <source>Capture mode</source>
        <translation>Capture mode</translation>
    </message>
    <message>
        <source>Choose apps</source>
        <translation>Choose apps</translation>
    </message>
    <message>
        <source>Refresh windows</source>
        <translation>Refresh windows</translation>
    </message>
    <message>
        <source>Search apps or windows</source>
        <translation>Search apps or windows</translation>
    </message>
    <message>
        <source>Windows return to their original positions and sizes when control ends.</source>
        <translation>Windows return to their original positions and sizes when control ends.</translation>
    </message>
    <message>
        <source>Choose a display</source>
        <translation>Choose a display</translation>
    </message>
    <message>
        <source>Refresh displays</source>
        <translation>Refresh displays</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Dimensions</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Desktop size</source>
        <translation>Desktop size</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>%lld fps</source>
        <translation>%lld fps</translation>
    </message>
    <message>
        <source>Update Brimvale on the computer to choose 10, 15 or 20 fps and adjust quality.</source>
        <translation>Update Brimvale on the computer to choose 10, 15 or 20 fps and adjust quality.</translation>
    </message>
    <message>
        <source>Quality and bandwidth</source>
        <translation>Quality and bandwidth</translation>
    </message>
    <message>
        <source>Someone is unlocking Privacy Screen on the Mac. Remote control is paused.</source>
        <translation>Someone is unlocking Privacy Screen on the remote computer. Remote control is paused.</translation>
    </message>
    <message>
        <source>Secure Keyboard Entry is active on the Mac. Remote control will resume when it ends.</source>
        <translation>A password prompt holds the keyboard on the remote computer. Remote control will resume when it ends.</translation>
    </message>
    <message>
        <source>Privacy Screen could not start. Check Input Monitoring and Accessibility on the Mac.</source>
        <translation>Privacy Screen could not start. Check that the remote computer’s X server offers the XInput and XFixes extensions.</translation>
    </message>
    <message>
        <source>The Mac is locked. Unlock it locally to resume the remote desktop.</source>
        <translation>The remote computer is locked. Unlock it there to resume the remote desktop.</translation>
    </message>
    <message>
        <source>Already open</source>
        <translation>Already open</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Not selected</translation>
    </message>
    <message>
        <source>No windows available. Enable Screen Recording on the computer, open an app and refresh.</source>
        <translation>No windows available. Open an app on the remote computer and refresh.</translation>
    </message>
    <message>
        <source>No matching apps or windows.</source>
        <translation>No matching apps or windows.</translation>
    </message>
    <message>
        <source>%lld selected · %lld available slots</source>
        <translation>%lld selected · %lld available slots</translation>
    </message>
    <message>
        <source>Custom · %lld × %lld</source>
        <translation>Custom · %lld × %lld</translation>
    </message>
    <message>
        <source>Primary display</source>
        <translation>Primary display</translation>
    </message>
    <message>
        <source>Connected apps (%lld/%lld)</source>
        <translation>Connected apps (%lld/%lld)</translation>
    </message>
    <message>
        <source>Connected screens</source>
        <translation>Connected screens</translation>
    </message>
    <message>
        <source>All app screens stream together. Select a tab to switch. Removing an app restores its windows without quitting it.</source>
        <translation>All app screens stream together. Select a tab to switch. Removing an app restores its windows without quitting it.</translation>
    </message>
    <message>
        <source>Apps stay connected when switching tabs. Only the active app streams. Removing an app restores its windows without quitting it.</source>
        <translation>Apps stay connected when switching tabs. Only the active app streams. Removing an app restores its windows without quitting it.</translation>
    </message>
    <message>
        <source>Mirror the computer’s existing desktop.</source>
        <translation>Mirror the computer’s existing desktop.</translation>
    </message>
    <message>
        <source>Show each app’s windows and dialogs on a dedicated desktop.</source>
        <translation>Show each app’s windows and dialogs on a dedicated desktop.</translation>
    </message>
    <message>
        <source>Add and open</source>
        <translation>Add and open</translation>
    </message>
    <message>
        <source>Start control</source>
        <translation>Start control</translation>
    </message>
    <message>
        <source>Enter a valid desktop width and height.</source>
        <translation>Enter a valid desktop width and height.</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>End the current tabs before starting App Split or adding other windows.</source>
        <translation>End the current tabs before starting App Split or adding other windows.</translation>
    </message>
    <message>
        <source>Drag Brimvale into the system permissions list</source>
        <translation>Brimvale&apos;s program file: drag it where a setting asks for the program</translation>
    </message>
    <message>
        <source>If already listed, turn on Brimvale. Reopen it if prompted.</source>
        <translation>No list here needs the tile to grant access; drop it where a setting asks for the program, such as autostart.</translation>
    </message>
    <message>
        <source>Staged %lld</source>
        <translation>Staged %lld</translation>
    </message>
    <message>
        <source>Unstaged %lld</source>
        <translation>Unstaged %lld</translation>
    </message>
    <message>
        <source>Unstage all</source>
        <translation>Unstage all</translation>
    </message>
    <message>
        <source>Stage all</source>
        <translation>Stage all</translation>
    </message>
    <message>
        <source>Discard all</source>
        <translation>Discard all</translation>
    </message>
    <message>
        <source>Discard all unstaged changes</source>
        <translation>Discard all unstaged changes</translation>
    </message>
    <message>
        <source>Discard requires a remote computer with an updated Brimvale app</source>
        <translation>Discard requires a remote computer with an updated Brimvale app</translation>
    </message>
    <message>
        <source>No files</source>
        <translation>No files</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Unstage</source>
        <translation>Unstage</translation>
    </message>
    <message>
        <source>Stage</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>Branches</source>
        <translation>Branches</translation>
    </message>
    <message>
        <source>Remote computer</source>
        <translation>Remote computer</translation>
    </message>
    <message>
        <source>Target: %@ · %@</source>
        <translation>Target: %@ · %@</translation>
    </message>
    <message>
        <source>Calculating…</source>
        <translation>Calculating…</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Unavailable</translation>
    </message>
    <message>
        <source>Project total</source>
        <translation>Project total</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Add folder</translation>
    </message>
    <message>
        <source>Clone repository</source>
        <translation>Clone repository</translation>
    </message>
    <message>
        <source>Project total · Manage worktrees and branches</source>
        <translation>Project total · Manage worktrees and branches</translation>
    </message>
    <message>
        <source>Fetch origin</source>
        <translation>Fetch origin</translation>
    </message>
    <message>
        <source>New branch</source>
        <translation>New branch</translation>
    </message>
    <message>
        <source>Remove repository</source>
        <translation>Remove repository</translation>
    </message>
    <message>
        <source>Remove this repository from the list. All files are kept.</source>
        <translation>Remove this repository from the list. All files are kept.</translation>
    </message>
    <message>
        <source>Refresh repository</source>
        <translation>Refresh repository</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Running Git operation…</source>
        <translation>Running Git operation…</translation>
    </message>
    <message>
        <source>Add a Git repository</source>
        <translation>Add a Git repository</translation>
    </message>
    <message>
        <source>Commit message</source>
        <translation>Commit message</translation>
    </message>
    <message>
        <source>Describe your changes…</source>
        <translation>Describe your changes…</translation>
    </message>
    <message>
        <source>Open in Files</source>
        <translation>Open in Files</translation>
    </message>
    <message>
        <source>File editor unavailable</source>
        <translation>File editor unavailable</translation>
    </message>
    <message>
        <source>Local repositories</source>
        <translation>Local repositories</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Connect to a computer to view its repositories</source>
        <translation>Connect to a computer to view its repositories</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to manage Git</source>
        <translation>Update Brimvale on the remote computer to manage Git</translation>
    </message>
    <message>
        <source>Choose repository</source>
        <translation>Choose repository</translation>
    </message>
    <message>
        <source>Add a folder or clone a repository</source>
        <translation>Add a folder or clone a repository</translation>
    </message>
    <message>
        <source>Clone a Git repository on the selected computer</source>
        <translation>Clone a Git repository on the selected computer</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to clone repositories</source>
        <translation>Update Brimvale on the remote computer to clone repositories</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Pull</translation>
    </message>
    <message>
        <source>Branches have diverged. Resolve the histories in your Git tool before a fast-forward pull.</source>
        <translation>Branches have diverged. Resolve the histories in your Git tool before a fast-forward pull.</translation>
    </message>
    <message>
        <source>Pull from the tracked branch</source>
        <translation>Pull from the tracked branch</translation>
    </message>
    <message>
        <source>Publish branch</source>
        <translation>Publish branch</translation>
    </message>
    <message>
        <source>Push</source>
        <translation>Push</translation>
    </message>
    <message>
        <source>Changes %lld</source>
        <translation>Changes %lld</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to browse and edit repository files.</source>
        <translation>Update Brimvale on the remote computer to browse and edit repository files.</translation>
    </message>
    <message>
        <source>Change preview</source>
        <translation>Change preview</translation>
    </message>
    <message numerus="yes">
        <source>Commit · %lld files</source>
        <translation>
            <numerusform>Commit · %lld file</numerusform>
            <numerusform>Commit · %lld files</numerusform>
        </translation>
    </message>
    <message>
        <source>Add repository</source>
        <translation>Add repository</translation>
    </message>
    <message>
        <source>Choose an existing Git repository folder on this computer</source>
        <translation>Choose an existing Git repository folder on this computer</translation>
    </message>
    <message>
        <source>This deletes the worktree folder and its merged local branch. Commit or move any uncommitted or untracked files first. Branches on origin are kept.</source>
        <translation>This deletes the worktree folder and its merged local branch. Commit or move any uncommitted or untracked files first. Branches on origin are kept.</translation>
    </message>
    <message>
        <source>Only merged local branches can be deleted. Branches on origin are kept.</source>
        <translation>Only merged local branches can be deleted. Branches on origin are kept.</translation>
    </message>
    <message>
        <source>Delete worktree and branch?</source>
        <translation>Delete worktree and branch?</translation>
    </message>
    <message>
        <source>Delete local branch?</source>
        <translation>Delete local branch?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Discard unstaged changes?</source>
        <translation>Discard unstaged changes?</translation>
    </message>
    <message>
        <source>Discard all unstaged changes?</source>
        <translation>Discard all unstaged changes?</translation>
    </message>
    <message>
        <source>Unstaged edits to this file will be discarded. If the file is untracked, it will be deleted. Staged changes are kept.</source>
        <translation>Unstaged edits to this file will be discarded. If the file is untracked, it will be deleted. Staged changes are kept.</translation>
    </message>
    <message>
        <source>All unstaged edits in this repository will be discarded, and untracked files will be deleted. Staged changes are kept.</source>
        <translation>All unstaged edits in this repository will be discarded, and untracked files will be deleted. Staged changes are kept.</translation>
    </message>
    <message>
        <source>EARLIER COMMITS</source>
        <translation>EARLIER COMMITS</translation>
    </message>
    <message>
        <source>TODAY · %@</source>
        <translation>TODAY · %@</translation>
    </message>
    <message>
        <source>YESTERDAY · %@</source>
        <translation>YESTERDAY · %@</translation>
    </message>
    <message>
        <source>HEAD</source>
        <translation>HEAD</translation>
    </message>
    <message>
        <source>Not pushed</source>
        <translation>Not pushed</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Incoming</translation>
    </message>
    <message>
        <source>Commit history</source>
        <translation>Commit history</translation>
    </message>
    <message>
        <source>All branches</source>
        <translation>All branches</translation>
    </message>
    <message>
        <source>Current branch</source>
        <translation>Current branch</translation>
    </message>
    <message>
        <source>List</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>Graph unavailable on this peer. Update Brimvale to view merge relationships.</source>
        <translation>Graph unavailable on this peer. Update Brimvale to view merge relationships.</translation>
    </message>
    <message>
        <source>Loading history…</source>
        <translation>Loading history…</translation>
    </message>
    <message>
        <source>History unavailable</source>
        <translation>History unavailable</translation>
    </message>
    <message>
        <source>Refresh the repository to try again.</source>
        <translation>Refresh the repository to try again.</translation>
    </message>
    <message>
        <source>No commits yet</source>
        <translation>No commits yet</translation>
    </message>
    <message>
        <source>Commits will appear here after the first commit.</source>
        <translation>Commits will appear here after the first commit.</translation>
    </message>
    <message>
        <source>Topological order</source>
        <translation>Topological order</translation>
    </message>
    <message>
        <source>Commit dates</source>
        <translation>Commit dates</translation>
    </message>
    <message>
        <source>Latest %lld commits · %@</source>
        <translation>Latest %lld commits · %@</translation>
    </message>
    <message>
        <source>Commit details</source>
        <translation>Commit details</translation>
    </message>
    <message>
        <source>Select a commit to view details</source>
        <translation>Select a commit to view details</translation>
    </message>
    <message>
        <source>Merge commit</source>
        <translation>Merge commit</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Committed</source>
        <translation>Committed</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>Parents (%lld)</source>
        <translation>Parents (%lld)</translation>
    </message>
    <message>
        <source>Parents unavailable</source>
        <translation>Parents unavailable</translation>
    </message>
    <message>
        <source>Outside displayed history</source>
        <translation>Outside displayed history</translation>
    </message>
    <message>
        <source>Root commit</source>
        <translation>Root commit</translation>
    </message>
    <message>
        <source>Could not upload. Your changes are saved on this device.</source>
        <translation>Could not upload. Your changes are saved on this device.</translation>
    </message>
    <message>
        <source>Could not refresh. Existing tasks have been kept.</source>
        <translation>Could not refresh. Existing tasks have been kept.</translation>
    </message>
    <message>
        <source>Use 120 characters or fewer.</source>
        <translation>Use 120 characters or fewer.</translation>
    </message>
    <message>
        <source>A project with this name already exists.</source>
        <translation>A project with this name already exists.</translation>
    </message>
    <message>
        <source>A status with this name already exists.</source>
        <translation>A status with this name already exists.</translation>
    </message>
    <message>
        <source>Use 500 characters or fewer.</source>
        <translation>Use 500 characters or fewer.</translation>
    </message>
    <message>
        <source>Enter a task title. The previous title is kept.</source>
        <translation>Enter a task title. The previous title is kept.</translation>
    </message>
    <message>
        <source>Set another quick completion status before changing this status.</source>
        <translation>Set another quick completion status before changing this status.</translation>
    </message>
    <message>
        <source>Set another default for new tasks before changing this status.</source>
        <translation>Set another default for new tasks before changing this status.</translation>
    </message>
    <message>
        <source>Start with a title. Add a project later.</source>
        <translation>Start with a title. Add a project later.</translation>
    </message>
    <message>
        <source>No tasks yet</source>
        <translation>No tasks yet</translation>
    </message>
    <message>
        <source>No tasks in %@</source>
        <translation>No tasks in %@</translation>
    </message>
    <message>
        <source>Options for %@</source>
        <translation>Options for %@</translation>
    </message>
    <message>
        <source>Add task</source>
        <translation>Add task</translation>
    </message>
    <message>
        <source>Manage statuses…</source>
        <translation>Manage statuses…</translation>
    </message>
    <message>
        <source>Add task in %@</source>
        <translation>Add task in %@</translation>
    </message>
    <message>
        <source>Open task: %@</source>
        <translation>Open task: %@</translation>
    </message>
    <message>
        <source>Task actions for %@</source>
        <translation>Task actions for %@</translation>
    </message>
    <message>
        <source>This changes the completion display of %lld %@ using %@.</source>
        <translation>This changes the completion display of %lld %@ using %@.</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Choose which changes to keep</source>
        <translation>Choose which changes to keep</translation>
    </message>
    <message>
        <source>This item was deleted on another device</source>
        <translation>This item was deleted on another device</translation>
    </message>
    <message>
        <source>On this device: %@</source>
        <translation>On this device: %@</translation>
    </message>
    <message>
        <source>Cloud: %@</source>
        <translation>Cloud: %@</translation>
    </message>
    <message>
        <source>Local: %@</source>
        <translation>Local: %@</translation>
    </message>
    <message>
        <source>Local notes: %@</source>
        <translation>Local notes: %@</translation>
    </message>
    <message>
        <source>Cloud notes: %@</source>
        <translation>Cloud notes: %@</translation>
    </message>
    <message>
        <source>Use cloud</source>
        <translation>Use cloud</translation>
    </message>
    <message>
        <source>Keep local</source>
        <translation>Keep local</translation>
    </message>
    <message>
        <source>Save as new task</source>
        <translation>Save as new task</translation>
    </message>
    <message>
        <source>Task title</source>
        <translation>Task title</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Notes (optional)</source>
        <translation>Notes (optional)</translation>
    </message>
    <message>
        <source>Only a title is required.</source>
        <translation>Only a title is required.</translation>
    </message>
    <message>
        <source>Create task</source>
        <translation>Create task</translation>
    </message>
    <message>
        <source>Move tasks to</source>
        <translation>Move tasks to</translation>
    </message>
    <message>
        <source>Back to statuses</source>
        <translation>Back to statuses</translation>
    </message>
    <message>
        <source>Move &amp; delete</source>
        <translation>Move &amp; delete</translation>
    </message>
    <message>
        <source>Delete task</source>
        <translation>Delete task</translation>
    </message>
    <message>
        <source>Delete project</source>
        <translation>Delete project</translation>
    </message>
    <message>
        <source>%@ is your only completed status. Mark another status as completed before changing or removing it.</source>
        <translation>%@ is your only completed status. Mark another status as completed before changing or removing it.</translation>
    </message>
    <message>
        <source>default for new tasks</source>
        <translation>default for new tasks</translation>
    </message>
    <message>
        <source>quick completion status</source>
        <translation>quick completion status</translation>
    </message>
    <message>
        <source>Choose another %@ before removing %@.</source>
        <translation>Choose another %@ before removing %@.</translation>
    </message>
    <message>
        <source>This task will be removed from your account and all devices after synchronization.</source>
        <translation>This task will be removed from your account and all devices after synchronization.</translation>
    </message>
    <message>
        <source>task will</source>
        <translation>task will</translation>
    </message>
    <message>
        <source>tasks will</source>
        <translation>tasks will</translation>
    </message>
    <message>
        <source>%lld %@ move to No project. The %@ be kept.</source>
        <translation>%lld %@ move to No project. The %@ be kept.</translation>
    </message>
    <message>
        <source>Choose a status for the %lld %@ using %@.</source>
        <translation>Choose a status for the %lld %@ using %@.</translation>
    </message>
    <message>
        <source>task</source>
        <translation>task</translation>
    </message>
    <message>
        <source>tasks</source>
        <translation>tasks</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>TASK DETAILS</source>
        <translation>TASK DETAILS</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Task options</source>
        <translation>Task options</translation>
    </message>
    <message>
        <source>Delete task…</source>
        <translation>Delete task…</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>Mark complete</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Add a task…</source>
        <translation>Add a task…</translation>
    </message>
    <message>
        <source>Add a task and press Return</source>
        <translation>Add a task and press Return</translation>
    </message>
    <message>
        <source>Drag to reorder</source>
        <translation>Drag to reorder</translation>
    </message>
    <message>
        <source>Task statuses</source>
        <translation>Task statuses</translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>This workflow applies to all your projects.</source>
        <translation>This workflow applies to all your projects.</translation>
    </message>
    <message>
        <source>Find projects…</source>
        <translation>Find projects…</translation>
    </message>
    <message>
        <source>Add status</source>
        <translation>Add status</translation>
    </message>
    <message>
        <source>Drag to reorder. Changes also update your board.</source>
        <translation>Drag to reorder. Changes also update your board.</translation>
    </message>
    <message>
        <source>Unassigned tasks appear under No project.</source>
        <translation>Unassigned tasks appear under No project.</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>No projects yet</source>
        <translation>No projects yet</translation>
    </message>
    <message>
        <source>No matching projects</source>
        <translation>No matching projects</translation>
    </message>
    <message>
        <source>Default for new tasks</source>
        <translation>Default for new tasks</translation>
    </message>
    <message>
        <source>Quick completion</source>
        <translation>Quick completion</translation>
    </message>
    <message>
        <source>Edit %@</source>
        <translation>Edit %@</translation>
    </message>
    <message>
        <source>Edit status…</source>
        <translation>Edit status…</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Delete status…</source>
        <translation>Delete status…</translation>
    </message>
    <message>
        <source>%lld task</source>
        <translation>%lld task</translation>
    </message>
    <message>
        <source>%lld tasks</source>
        <translation>%lld tasks</translation>
    </message>
    <message>
        <source>Delete project…</source>
        <translation>Delete project…</translation>
    </message>
    <message>
        <source>Project name</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>Projects help organize your tasks.</source>
        <translation>Projects help organize your tasks.</translation>
    </message>
    <message>
        <source>Create project</source>
        <translation>Create project</translation>
    </message>
    <message>
        <source>All projects</source>
        <translation>All projects</translation>
    </message>
    <message>
        <source>Filter project: %@</source>
        <translation>Filter project: %@</translation>
    </message>
    <message>
        <source>Project: %@</source>
        <translation>Project: %@</translation>
    </message>
    <message>
        <source>Search projects…</source>
        <translation>Search projects…</translation>
    </message>
    <message>
        <source>Manage projects…</source>
        <translation>Manage projects…</translation>
    </message>
    <message>
        <source>%@ status color</source>
        <translation>%@ status color</translation>
    </message>
    <message>
        <source>Counts as completed</source>
        <translation>Counts as completed</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Status name</source>
        <translation>Status name</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Tasks in a completed status are checked off.</source>
        <translation>Tasks in a completed status are checked off.</translation>
    </message>
    <message>
        <source>Checking off a task moves it to the quick completion status.</source>
        <translation>Checking off a task moves it to the quick completion status.</translation>
    </message>
    <message>
        <source>Choose status</source>
        <translation>Choose status</translation>
    </message>
    <message>
        <source>Status: %@</source>
        <translation>Status: %@</translation>
    </message>
    <message>
        <source>Choosing a completed status completes this task.</source>
        <translation>Choosing a completed status completes this task.</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>No priority</source>
        <translation>No priority</translation>
    </message>
    <message>
        <source>Priority: %@</source>
        <translation>Priority: %@</translation>
    </message>
    <message>
        <source>Open task</source>
        <translation>Open task</translation>
    </message>
    <message>
        <source>Move task</source>
        <translation>Move task</translation>
    </message>
    <message>
        <source>Sign in to use Tasks</source>
        <translation>Sign in to use Tasks</translation>
    </message>
    <message>
        <source>Use your Brimvale account. No computer connection is required.</source>
        <translation>Use your Brimvale account. No computer connection is required.</translation>
    </message>
    <message>
        <source>Loading tasks…</source>
        <translation>Loading tasks…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Refresh tasks</source>
        <translation>Refresh tasks</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>New task</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Search tasks…</source>
        <translation>Search tasks…</translation>
    </message>
    <message>
        <source>Projects…</source>
        <translation>Projects…</translation>
    </message>
    <message>
        <source>Task statuses…</source>
        <translation>Task statuses…</translation>
    </message>
    <message>
        <source>No matching tasks</source>
        <translation>No matching tasks</translation>
    </message>
    <message>
        <source>Try another search or clear your filters.</source>
        <translation>Try another search or clear your filters.</translation>
    </message>
    <message>
        <source>Create your first task</source>
        <translation>Create your first task</translation>
    </message>
    <message>
        <source>Drag tasks to change status</source>
        <translation>Drag tasks to change status</translation>
    </message>
    <message>
        <source>Task reopened</source>
        <translation>Task reopened</translation>
    </message>
    <message>
        <source>Task completed</source>
        <translation>Task completed</translation>
    </message>
    <message>
        <source>Task moved</source>
        <translation>Task moved</translation>
    </message>
    <message>
        <source>Refresh to load your tasks</source>
        <translation>Refresh to load your tasks</translation>
    </message>
    <message numerus="yes">
        <source>%lld tasks · %lld completed</source>
        <translation>
            <numerusform>%lld task · %lld completed</numerusform>
            <numerusform>%lld tasks · %lld completed</numerusform>
        </translation>
    </message>
    <message>
        <source>Uploading…</source>
        <translation>Uploading…</translation>
    </message>
    <message>
        <source>%lld change waiting</source>
        <translation>%lld change waiting</translation>
    </message>
    <message>
        <source>%lld changes waiting</source>
        <translation>%lld changes waiting</translation>
    </message>
    <message>
        <source>Local changes uploaded</source>
        <translation>Local changes uploaded</translation>
    </message>
    <message>
        <source>Last refreshed %@</source>
        <translation>Last refreshed %@</translation>
    </message>
    <message>
        <source>Not refreshed yet</source>
        <translation>Not refreshed yet</translation>
    </message>
    <message>
        <source>Cloud updates available</source>
        <translation>Cloud updates available</translation>
    </message>
    <message>
        <source>Refresh to view</source>
        <translation>Refresh to view</translation>
    </message>
    <message>
        <source>%@. Your changes are kept here.</source>
        <translation>%@. Your changes are kept here.</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source>No links found. Paste web addresses or magnet links, one per line.</source>
        <translation>No links found. Paste web addresses or magnet links, one per line.</translation>
    </message>
    <message>
        <source>%@ of %@</source>
        <translation>%@ of %@</translation>
    </message>
    <message>
        <source>%@/s</source>
        <translation>%@/s</translation>
    </message>
    <message>
        <source>%lld hr</source>
        <translation>%lld hr</translation>
    </message>
    <message>
        <source>%lld min</source>
        <translation>%lld min</translation>
    </message>
    <message>
        <source>%lld sec</source>
        <translation>%lld sec</translation>
    </message>
    <message>
        <source>Choose the files to download from this page.</source>
        <translation>Choose the files to download from this page.</translation>
    </message>
    <message>
        <source>Choose a format to download.</source>
        <translation>Choose a format to download.</translation>
    </message>
    <message>
        <source>%@ left</source>
        <translation>%@ left</translation>
    </message>
    <message>
        <source>%d connections</source>
        <translation>%d connections</translation>
    </message>
    <message>
        <source>Peers: %d</source>
        <translation>Peers: %d</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Starting…</translation>
    </message>
    <message>
        <source>Seeding</source>
        <translation>Seeding</translation>
    </message>
    <message>
        <source>Uploading %@/s</source>
        <translation>Uploading %@/s</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Download progress</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Download files, videos, web page links and torrents.</source>
        <translation>Download files, videos, web page links and torrents.</translation>
    </message>
    <message>
        <source>Paste links, one per line: files, video pages, web pages or magnet links</source>
        <translation>Paste links, one per line: files, video pages, web pages or magnet links</translation>
    </message>
    <message>
        <source>Links to download</source>
        <translation>Links to download</translation>
    </message>
    <message>
        <source>Add Links</source>
        <translation>Add Links</translation>
    </message>
    <message>
        <source>Resume All</source>
        <translation>Resume All</translation>
    </message>
    <message>
        <source>Clear Completed</source>
        <translation>Clear Completed</translation>
    </message>
    <message>
        <source>Downloads paused when Brimvale quit: %d</source>
        <translation>Downloads paused when Brimvale quit: %d</translation>
    </message>
    <message>
        <source>Paste links above, or drop web links and .torrent files here.</source>
        <translation>Paste links above, or drop web links and .torrent files here.</translation>
    </message>
    <message>
        <source>Nothing here</source>
        <translation>Nothing here</translation>
    </message>
    <message>
        <source>The server responded with an error.</source>
        <translation>The server responded with an error.</translation>
    </message>
    <message>
        <source>The connection failed.</source>
        <translation>The connection failed.</translation>
    </message>
    <message>
        <source>A helper tool is not installed.</source>
        <translation>A helper tool is not installed.</translation>
    </message>
    <message>
        <source>The download helper reported an error.</source>
        <translation>The download helper reported an error.</translation>
    </message>
    <message>
        <source>The server sent an unexpected response.</source>
        <translation>The server sent an unexpected response.</translation>
    </message>
    <message>
        <source>The download ended before the file was complete.</source>
        <translation>The download ended before the file was complete.</translation>
    </message>
    <message>
        <source>There is not enough free space in the destination folder.</source>
        <translation>There is not enough free space in the destination folder.</translation>
    </message>
    <message>
        <source>This link is not supported.</source>
        <translation>This link is not supported.</translation>
    </message>
    <message>
        <source>The web page is too large to scan.</source>
        <translation>The web page is too large to scan.</translation>
    </message>
    <message>
        <source>No peers were found for this torrent. Try again later.</source>
        <translation>No peers were found for this torrent. Try again later.</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Queued</translation>
    </message>
    <message>
        <source>Checking link…</source>
        <translation>Checking link…</translation>
    </message>
    <message>
        <source>Waiting for your choice</source>
        <translation>Waiting for your choice</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Copy Command</translation>
    </message>
    <message>
        <source>yt-dlp is needed to download from video sites.</source>
        <translation>yt-dlp is needed to download from video sites.</translation>
    </message>
    <message>
        <source>ffmpeg is needed to merge the best video and audio and to convert audio.</source>
        <translation>ffmpeg is needed to merge the best video and audio and to convert audio.</translation>
    </message>
    <message>
        <source>aria2 is needed to download torrents and magnet links.</source>
        <translation>aria2 is needed to download torrents and magnet links.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Check Again</translation>
    </message>
    <message>
        <source>Audio &amp; microphone</source>
        <translation>Audio &amp; microphone</translation>
    </message>
    <message>
        <source>System audio</source>
        <translation>System audio</translation>
    </message>
    <message>
        <source>What this computer plays is heard on the controller while it streams.</source>
        <translation>What this computer plays is heard on the controller while it streams.</translation>
    </message>
    <message>
        <source>Remote microphone</source>
        <translation>Remote microphone</translation>
    </message>
    <message>
        <source>Your controller’s microphone becomes an input of this computer while you speak. Nothing needs to be installed.</source>
        <translation>Your controller’s microphone becomes an input of this computer while you speak. Nothing needs to be installed.</translation>
    </message>
    <message>
        <source>Up one level</source>
        <translation>Up one level</translation>
    </message>
    <message>
        <source>Shared folders</source>
        <translation>Shared folders</translation>
    </message>
    <message>
        <source>File actions</source>
        <translation>File actions</translation>
    </message>
    <message>
        <source>Deselect all</source>
        <translation>Deselect all</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Import from Files or Photos</source>
        <translation>Import Files</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>Load more</translation>
    </message>
    <message>
        <source>File actions, %lld selected</source>
        <translation>File actions, %lld selected</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>This folder is empty</translation>
    </message>
    <message>
        <source>Transfer files here from the other device.</source>
        <translation>Transfer files here from the other device.</translation>
    </message>
    <message>
        <source>Open a folder to choose a destination</source>
        <translation>Open a folder to choose a destination</translation>
    </message>
    <message>
        <source>Destination: %@</source>
        <translation>Destination: %@</translation>
    </message>
    <message>
        <source>Select files or folders</source>
        <translation>Select files or folders</translation>
    </message>
    <message>
        <source>%lld selected · %@</source>
        <translation>%lld selected · %@</translation>
    </message>
    <message>
        <source>%lld selected</source>
        <translation>%lld selected</translation>
    </message>
    <message>
        <source>Release to copy to
%@</source>
        <translation>Release to copy to
%@</translation>
    </message>
    <message>
        <source>%@
%@

The selected files and folders, including folder contents, will be permanently deleted.</source>
        <translation>%@
%@

The selected files and folders, including folder contents, will be permanently deleted.</translation>
    </message>
    <message>
        <source>Remote destination</source>
        <translation>Remote destination</translation>
    </message>
    <message>
        <source>Local destination</source>
        <translation>Local destination</translation>
    </message>
    <message>
        <source>Use this folder</source>
        <translation>Use this folder</translation>
    </message>
    <message>
        <source>Collapse transfer queue</source>
        <translation>Collapse transfer queue</translation>
    </message>
    <message>
        <source>Expand transfer queue</source>
        <translation>Expand transfer queue</translation>
    </message>
    <message>
        <source>Transfer history</source>
        <translation>Transfer history</translation>
    </message>
    <message>
        <source>Transferring %lld</source>
        <translation>Transferring %lld</translation>
    </message>
    <message>
        <source>Paused %lld</source>
        <translation>Paused %lld</translation>
    </message>
    <message>
        <source>Paused · %@</source>
        <translation>Paused · %@</translation>
    </message>
    <message>
        <source>No transfers yet · Transfers continue when this window is closed</source>
        <translation>No transfers yet · Transfers continue when this window is closed</translation>
    </message>
    <message>
        <source>Default destination</source>
        <translation>Default destination</translation>
    </message>
    <message>
        <source>%@ transfer %@</source>
        <translation>%@ transfer %@</translation>
    </message>
    <message>
        <source>Cancel transfer %@</source>
        <translation>Cancel transfer %@</translation>
    </message>
    <message>
        <source>Delete selected files or folders</source>
        <translation>Delete selected files or folders</translation>
    </message>
    <message>
        <source>Close file transfer</source>
        <translation>Close file transfer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Browse device</source>
        <translation>Browse device</translation>
    </message>
    <message>
        <source>Select and transfer, or drag to the other side · Files are copied; originals are kept</source>
        <translation>Select and transfer, or drag to the other side · Files are copied; originals are kept</translation>
    </message>
    <message>
        <source>Deleting…</source>
        <translation>Deleting…</translation>
    </message>
    <message>
        <source>Transfers %lld</source>
        <translation>Transfers %lld</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to choose destinations and browse files in both directions.</source>
        <translation>Update Brimvale on the other device to choose destinations and browse files in both directions.</translation>
    </message>
    <message>
        <source>Local files and transfer history are available offline.</source>
        <translation>Local files and transfer history are available offline.</translation>
    </message>
    <message>
        <source>Send to remote →</source>
        <translation>Send to remote →</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>← Receive here</source>
        <translation>← Receive here</translation>
    </message>
    <message>
        <source>This device · %@</source>
        <translation>This device · %@</translation>
    </message>
    <message>
        <source>Remote · %@</source>
        <translation>Remote · %@</translation>
    </message>
    <message>
        <source>Transfers</source>
        <translation>Transfers</translation>
    </message>
    <message>
        <source>Import into the current local folder</source>
        <translation>Import into the current local folder</translation>
    </message>
    <message>
        <source>Import from Files</source>
        <translation>Import Files…</translation>
    </message>
    <message>
        <source>Import folder</source>
        <translation>Import Folders…</translation>
    </message>
    <message>
        <source>Connect a remote computer</source>
        <translation>Connect a remote computer</translation>
    </message>
    <message>
        <source>Connect to browse remote files and transfer files.</source>
        <translation>Connect to browse remote files and transfer files.</translation>
    </message>
    <message>
        <source>Connect remote computer</source>
        <translation>Connect remote computer</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>%@ (%lld)</source>
        <translation>%@ (%lld)</translation>
    </message>
    <message>
        <source>Save to this device</source>
        <translation>Save to this device</translation>
    </message>
    <message>
        <source>Send to · %@</source>
        <translation>Send to · %@</translation>
    </message>
    <message>
        <source>Choose destination folder</source>
        <translation>Choose destination folder</translation>
    </message>
    <message>
        <source>Save to this device, %@</source>
        <translation>Save to this device, %@</translation>
    </message>
    <message>
        <source>Send to %@, %@</source>
        <translation>Send to %@, %@</translation>
    </message>
    <message>
        <source>%@ · %lld selected</source>
        <translation>%@ · %lld selected</translation>
    </message>
    <message>
        <source>Share my folders with the connected device</source>
        <translation>Share my folders with the connected device</translation>
    </message>
    <message>
        <source>It can then browse, fetch and write into Desktop, Documents, Downloads and Pictures, not only the Brimvale folder.</source>
        <translation>It can then browse, fetch and write into Desktop, Documents, Downloads and Pictures, not only the Brimvale folder.</translation>
    </message>
    <message>
        <source>Allow the connected device to delete files</source>
        <translation>Allow the connected device to delete files</translation>
    </message>
    <message>
        <source>Deleting files is turned off on %@. Turn on “Allow the connected device to delete files” there, then connect again.</source>
        <translation>Deleting files is turned off on %@. Turn on “Allow the connected device to delete files” there, then connect again.</translation>
    </message>
    <message>
        <source>It can then permanently delete files and folders in the folders it can reach here.</source>
        <translation>It can then permanently delete files and folders in the folders it can reach here.</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>You are signed out, so this queue is not kept after you quit.</source>
        <translation>You are signed out, so this queue is not kept after you quit.</translation>
    </message>
    <message>
        <source>Merging video and audio…</source>
        <translation>Merging video and audio…</translation>
    </message>
    <message>
        <source>Converting audio…</source>
        <translation>Converting audio…</translation>
    </message>
    <message>
        <source>Finishing…</source>
        <translation>Finishing…</translation>
    </message>
    <message>
        <source>Converting video…</source>
        <translation>Converting video…</translation>
    </message>
    <message>
        <source>Fixing up the file…</source>
        <translation>Fixing up the file…</translation>
    </message>
    <message>
        <source>Choose Files…</source>
        <translation>Choose Files…</translation>
    </message>
    <message>
        <source>Choose Format…</source>
        <translation>Choose Format…</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copy Link</translation>
    </message>
    <message>
        <source>Download As</source>
        <translation>Download As</translation>
    </message>
    <message>
        <source>Download as File</source>
        <translation>Download as File</translation>
    </message>
    <message>
        <source>Download with Video Extractor</source>
        <translation>Download with Video Extractor</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Remove from List</translation>
    </message>
    <message>
        <source>Stop seeding when a torrent completes</source>
        <translation>Stop seeding when a torrent completes</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>Download Settings</translation>
    </message>
    <message>
        <source>Simultaneous downloads</source>
        <translation>Simultaneous downloads</translation>
    </message>
    <message>
        <source>Connections per download</source>
        <translation>Connections per download</translation>
    </message>
    <message>
        <source>Large files from servers that allow it are downloaded in this many parts at once.</source>
        <translation>Large files from servers that allow it are downloaded in this many parts at once.</translation>
    </message>
    <message>
        <source>Helper tools</source>
        <translation>Helper tools</translation>
    </message>
    <message>
        <source>Best quality</source>
        <translation>Best quality</translation>
    </message>
    <message>
        <source>Best up to 1080p</source>
        <translation>Best up to 1080p</translation>
    </message>
    <message>
        <source>MP4 (most compatible)</source>
        <translation>MP4 (most compatible)</translation>
    </message>
    <message>
        <source>Audio only (M4A)</source>
        <translation>Audio only (M4A)</translation>
    </message>
    <message>
        <source>Audio only (MP3)</source>
        <translation>Audio only (MP3)</translation>
    </message>
    <message>
        <source>Up to %dp</source>
        <translation>Up to %dp</translation>
    </message>
    <message>
        <source>Playlist · %d videos</source>
        <translation>Playlist · %d videos</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>This link belongs to a playlist.</source>
        <translation>This link belongs to a playlist.</translation>
    </message>
    <message>
        <source>This video only</source>
        <translation>This video only</translation>
    </message>
    <message>
        <source>Entire playlist</source>
        <translation>Entire playlist</translation>
    </message>
    <message>
        <source>Also use for the other waiting videos (%d)</source>
        <translation>Also use for the other waiting videos (%d)</translation>
    </message>
    <message>
        <source>Video %d of %d</source>
        <translation>Video %d of %d</translation>
    </message>
    <message>
        <source>Download Video</source>
        <translation>Download Video</translation>
    </message>
    <message>
        <source>Computer already connected</source>
        <translation>Computer already connected</translation>
    </message>
    <message>
        <source>Another device is connected to this computer. Disconnect it and connect from this device?</source>
        <translation>Another device is connected to this computer. Disconnect it and connect from this device?</translation>
    </message>
    <message>
        <source>Disconnect previous device and connect</source>
        <translation>Disconnect previous device and connect</translation>
    </message>
    <message>
        <source>Connect to a computer</source>
        <translation>Connect to a computer</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Enter the computer IP address.</source>
        <translation>Enter the computer IP address.</translation>
    </message>
    <message>
        <source>Enter the 6-digit authorization code shown on the computer.</source>
        <translation>Enter the 6-digit authorization code shown on the computer.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Open in New Window</source>
        <translation>Open in New Window</translation>
    </message>
    <message>
        <source>Microphone on</source>
        <translation>Microphone on</translation>
    </message>
    <message>
        <source>Microphone off</source>
        <translation>Microphone off</translation>
    </message>
    <message>
        <source>The remote computer hears this microphone.</source>
        <translation>The remote computer hears this microphone.</translation>
    </message>
    <message>
        <source>%@ Mbps · %@ fps</source>
        <translation>%@ Mbps · %@ fps</translation>
    </message>
    <message>
        <source>%@ ms</source>
        <translation>%@ ms</translation>
    </message>
    <message>
        <source>High latency</source>
        <translation>High latency</translation>
    </message>
    <message>
        <source>Show the desktop to handle dialogs</source>
        <translation>Show the desktop to handle dialogs</translation>
    </message>
    <message>
        <source>Restore windows and stop control</source>
        <translation>Restore windows and stop control</translation>
    </message>
    <message>
        <source>Play computer audio</source>
        <translation>Play computer audio</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Allow microphone access</source>
        <translation>Allow microphone access</translation>
    </message>
    <message>
        <source>The microphone is on.</source>
        <translation>The microphone is on.</translation>
    </message>
    <message>
        <source>Remove </source>
        <translation>Remove </translation>
    </message>
    <message>
        <source>Restore and remove the windows without quitting the app</source>
        <translation>Restore and remove the windows without quitting the app</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Send local text</source>
        <translation>Send local text</translation>
    </message>
    <message>
        <source>Get remote text</source>
        <translation>Get remote text</translation>
    </message>
    <message>
        <source>Send copied text automatically</source>
        <translation>Send copied text automatically</translation>
    </message>
    <message>
        <source>Shares text only, without images or files.</source>
        <translation>Shares text only, without images or files.</translation>
    </message>
    <message>
        <source>Text sent to the other device’s clipboard.</source>
        <translation>Text sent to the other device’s clipboard.</translation>
    </message>
    <message>
        <source>No text on this device’s clipboard.</source>
        <translation>No text on this device’s clipboard.</translation>
    </message>
    <message>
        <source>Getting remote clipboard…</source>
        <translation>Getting remote clipboard…</translation>
    </message>
    <message>
        <source>Tap Send local text on the other device.</source>
        <translation>Tap Send local text on the other device.</translation>
    </message>
    <message>
        <source>No text on the other device’s clipboard.</source>
        <translation>No text on the other device’s clipboard.</translation>
    </message>
    <message>
        <source>The remote clipboard exceeds 1 MB. Copy smaller sections.</source>
        <translation>The remote clipboard exceeds 1 MB. Copy smaller sections.</translation>
    </message>
    <message>
        <source>Copied to this device’s clipboard.</source>
        <translation>Copied to this device’s clipboard.</translation>
    </message>
    <message>
        <source>Text from %@ – Copy?</source>
        <translation>Text from %@ – Copy?</translation>
    </message>
    <message>
        <source>Files from %@ – Copy?</source>
        <translation>Files from %@ – Copy?</translation>
    </message>
    <message>
        <source>Clipboard text cannot exceed 1 MB.</source>
        <translation>Clipboard text cannot exceed 1 MB.</translation>
    </message>
    <message>
        <source>Clipboard transfer is incomplete. Try again.</source>
        <translation>Clipboard transfer is incomplete. Try again.</translation>
    </message>
    <message>
        <source>Clipboard text verification failed. Try again.</source>
        <translation>Clipboard text verification failed. Try again.</translation>
    </message>
    <message>
        <source>Invalid clipboard transaction.</source>
        <translation>Invalid clipboard transaction.</translation>
    </message>
    <message>
        <source>New approval requests appear as notifications on this device.</source>
        <translation>New approval requests appear as notifications on this device.</translation>
    </message>
    <message>
        <source>Could not deliver a notification. Check notification settings.</source>
        <translation>Could not deliver a notification. Check notification settings.</translation>
    </message>
    <message>
        <source>Notification permission is requested when connecting to a remote app.</source>
        <translation>Notification permission is requested when connecting to a remote app.</translation>
    </message>
    <message>
        <source>Connect by IP address</source>
        <translation>Connect by IP address</translation>
    </message>
    <message>
        <source>Your account</source>
        <translation>Your account</translation>
    </message>
    <message>
        <source>Over the internet</source>
        <translation>Over the internet</translation>
    </message>
    <message>
        <source>Saved computers</source>
        <translation>Saved computers</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Forget</translation>
    </message>
    <message>
        <source>Nearby</source>
        <translation>Nearby</translation>
    </message>
    <message>
        <source>No computers found nearby.</source>
        <translation>No computers found nearby.</translation>
    </message>
    <message>
        <source>The answer is too long. Git accepts at most 8,192 bytes.</source>
        <translation>The answer is too long. Git accepts at most 8,192 bytes.</translation>
    </message>
    <message>
        <source>The answer cannot contain line breaks or NUL characters.</source>
        <translation>The answer cannot contain line breaks or NUL characters.</translation>
    </message>
    <message>
        <source>Git authentication</source>
        <translation>Git authentication</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>Password, access token, or SSH key passphrase</source>
        <translation>Password, access token, or SSH key passphrase</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Search branches…</source>
        <translation>Search branches…</translation>
    </message>
    <message>
        <source>Local branches · %@</source>
        <translation>Local branches · %@</translation>
    </message>
    <message>
        <source>These branches are on %@</source>
        <translation>These branches are on %@</translation>
    </message>
    <message>
        <source>No matching local branches.</source>
        <translation>No matching local branches.</translation>
    </message>
    <message>
        <source>Detached worktrees</source>
        <translation>Detached worktrees</translation>
    </message>
    <message>
        <source>origin · Git remote</source>
        <translation>origin · Git remote</translation>
    </message>
    <message>
        <source>Branches on origin, separate from the computer selection</source>
        <translation>Branches on origin, separate from the computer selection</translation>
    </message>
    <message>
        <source>No matching origin branches. Fetch origin to update the list.</source>
        <translation>No matching origin branches. Fetch origin to update the list.</translation>
    </message>
    <message>
        <source>Checking out from origin creates a local tracking branch. Before deleting, unmerged commits and uncommitted files are listed.</source>
        <translation>Checking out from origin creates a local tracking branch. Before deleting, unmerged commits and uncommitted files are listed.</translation>
    </message>
    <message>
        <source>Checking out from origin creates a local tracking branch. Only merged local branches can be deleted.</source>
        <translation>Checking out from origin creates a local tracking branch. Only merged local branches can be deleted.</translation>
    </message>
    <message>
        <source>Tracks %@</source>
        <translation>Tracks %@</translation>
    </message>
    <message>
        <source>No worktree folder · Commits are stored in the shared Git data</source>
        <translation>No worktree folder · Commits are stored in the shared Git data</translation>
    </message>
    <message>
        <source>Check out</source>
        <translation>Check out</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>Current worktree</source>
        <translation>Current worktree</translation>
    </message>
    <message>
        <source>The worktree is locked.</source>
        <translation>The worktree is locked.</translation>
    </message>
    <message>
        <source>Delete worktree</source>
        <translation>Delete worktree</translation>
    </message>
    <message>
        <source>Main worktree</source>
        <translation>Main worktree</translation>
    </message>
    <message>
        <source>Worktree</source>
        <translation>Worktree</translation>
    </message>
    <message>
        <source>Detached HEAD</source>
        <translation>Detached HEAD</translation>
    </message>
    <message>
        <source>This branch is already checked out in another worktree</source>
        <translation>This branch is already checked out in another worktree</translation>
    </message>
    <message>
        <source>Switch branch</source>
        <translation>Switch branch</translation>
    </message>
    <message>
        <source>The main worktree cannot be deleted</source>
        <translation>The main worktree cannot be deleted</translation>
    </message>
    <message>
        <source>Delete worktree and local branch</source>
        <translation>Delete worktree and local branch</translation>
    </message>
    <message>
        <source>Delete local branch</source>
        <translation>Delete local branch</translation>
    </message>
    <message>
        <source>Create and switch branch</source>
        <translation>Create and switch branch</translation>
    </message>
    <message>
        <source>Create and switch</source>
        <translation>Create and switch</translation>
    </message>
    <message>
        <source>Repository URL</source>
        <translation>Repository URL</translation>
    </message>
    <message>
        <source>HTTPS or SSH, including %@</source>
        <translation>HTTPS or SSH, including %@</translation>
    </message>
    <message>
        <source>Parent folder</source>
        <translation>Parent folder</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Cloning repository…</source>
        <translation>Cloning repository…</translation>
    </message>
    <message>
        <source>Clone</source>
        <translation>Clone</translation>
    </message>
    <message>
        <source>Enter a Git URL that includes a repository name.</source>
        <translation>Enter a Git URL that includes a repository name.</translation>
    </message>
    <message>
        <source>Select where to clone the repository</source>
        <translation>Select where to clone the repository</translation>
    </message>
    <message>
        <source>Choose parent folder</source>
        <translation>Choose parent folder</translation>
    </message>
    <message>
        <source>The repository will be cloned into a new folder inside this directory.</source>
        <translation>The repository will be cloned into a new folder inside this directory.</translation>
    </message>
    <message>
        <source>…and %lld more</source>
        <translation>…and %lld more</translation>
    </message>
    <message>
        <source>%lld commit is not on any other branch, origin branch or tag.</source>
        <translation>%lld commit is not on any other branch, origin branch or tag.</translation>
    </message>
    <message>
        <source>%lld commits are not on any other branch, origin branch or tag.</source>
        <translation>%lld commits are not on any other branch, origin branch or tag.</translation>
    </message>
    <message>
        <source>Delete selected items?</source>
        <translation>Delete selected items?</translation>
    </message>
    <message>
        <source>Delete worktree?</source>
        <translation>Delete worktree?</translation>
    </message>
    <message>
        <source>The branch is kept.</source>
        <translation>The branch is kept.</translation>
    </message>
    <message>
        <source>The folder no longer exists. Git&apos;s record of this worktree is removed, and the work listed below is lost.</source>
        <translation>The folder no longer exists. Git&apos;s record of this worktree is removed, and the work listed below is lost.</translation>
    </message>
    <message>
        <source>The folder no longer exists. Only Git&apos;s record of this worktree is removed.</source>
        <translation>The folder no longer exists. Only Git&apos;s record of this worktree is removed.</translation>
    </message>
    <message>
        <source>No main branch was found to compare with.</source>
        <translation>No main branch was found to compare with.</translation>
    </message>
    <message>
        <source>Merged into %@.</source>
        <translation>Merged into %@.</translation>
    </message>
    <message>
        <source>%lld commit is not in %@</source>
        <translation>%lld commit is not in %@</translation>
    </message>
    <message>
        <source>%lld commits are not in %@</source>
        <translation>%lld commits are not in %@</translation>
    </message>
    <message>
        <source>Their changes already appear in %@ (rebased or squash-merged).</source>
        <translation>Their changes already appear in %@ (rebased or squash-merged).</translation>
    </message>
    <message>
        <source>%lld uncommitted or untracked item will be deleted.</source>
        <translation>%lld uncommitted or untracked item will be deleted.</translation>
    </message>
    <message>
        <source>%lld uncommitted or untracked items will be deleted.</source>
        <translation>%lld uncommitted or untracked items will be deleted.</translation>
    </message>
    <message>
        <source>Could not check for uncommitted files. Any that exist will be deleted.</source>
        <translation>Could not check for uncommitted files. Any that exist will be deleted.</translation>
    </message>
    <message>
        <source>Contains %lld submodule. Its local data, including unpushed commits, is deleted too.</source>
        <translation>Contains %lld submodule. Its local data, including unpushed commits, is deleted too.</translation>
    </message>
    <message>
        <source>Contains %lld submodules. Their local data, including unpushed commits, is deleted too.</source>
        <translation>Contains %lld submodules. Their local data, including unpushed commits, is deleted too.</translation>
    </message>
    <message>
        <source>%@ is a separate Git repository. Its history is deleted too.</source>
        <translation>%@ is a separate Git repository. Its history is deleted too.</translation>
    </message>
    <message>
        <source>Checking what will be deleted…</source>
        <translation>Checking what will be deleted…</translation>
    </message>
    <message>
        <source>Branches on origin are kept.</source>
        <translation>Branches on origin are kept.</translation>
    </message>
    <message>
        <source>Delete anyway</source>
        <translation>Delete anyway</translation>
    </message>
    <message>
        <source>Standing permission</source>
        <translation>Standing permission</translation>
    </message>
    <message>
        <source>Grant a standing permission on %1?</source>
        <translation>Grant a standing permission on %1?</translation>
    </message>
    <message>
        <source>Approval notifications</source>
        <translation>Approval notifications</translation>
    </message>
    <message>
        <source>Notifications come from this device and remain available in other apps while remote control is connected.</source>
        <translation>Notifications come from this device and remain available in other apps while remote control is connected.</translation>
    </message>
    <message>
        <source>Approval notifications are off.</source>
        <translation>Approval notifications are off.</translation>
    </message>
    <message>
        <source>%@ bytes</source>
        <translation>%@ bytes</translation>
    </message>
    <message>
        <source>Scan for cleanup items by category.</source>
        <translation>Scan for cleanup items by category.</translation>
    </message>
    <message>
        <source>Explore disk usage by folder.</source>
        <translation>Explore disk usage by folder.</translation>
    </message>
    <message>
        <source>Full Disk Access Required</source>
        <translation>Full Disk Access Required</translation>
    </message>
    <message>
        <source>Used / Total capacity</source>
        <translation>Used / Total capacity</translation>
    </message>
    <message>
        <source>Reading disk capacity…</source>
        <translation>Reading disk capacity…</translation>
    </message>
    <message>
        <source>No readable volumes</source>
        <translation>No readable volumes</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Preparing cleanup…</source>
        <translation>Preparing cleanup…</translation>
    </message>
    <message>
        <source>Clean Selected…</source>
        <translation>Clean Selected…</translation>
    </message>
    <message>
        <source>Stopping Scan…</source>
        <translation>Stopping Scan…</translation>
    </message>
    <message>
        <source>Stop Scan</source>
        <translation>Stop Scan</translation>
    </message>
    <message>
        <source>Cleaning selected items…</source>
        <translation>Cleaning selected items…</translation>
    </message>
    <message>
        <source>Cleanup progress</source>
        <translation>Cleanup progress</translation>
    </message>
    <message>
        <source>Processed · %lld of %lld</source>
        <translation>Processed · %lld of %lld</translation>
    </message>
    <message>
        <source>Scan progress</source>
        <translation>Scan progress</translation>
    </message>
    <message>
        <source>Show results for this volume</source>
        <translation>Show results for this volume</translation>
    </message>
    <message>
        <source>Cleanable space</source>
        <translation>Cleanable space</translation>
    </message>
    <message>
        <source>Selected for cleanup</source>
        <translation>Selected for cleanup</translation>
    </message>
    <message>
        <source>Only locations covered by scan rules are measured on each volume.</source>
        <translation>Only locations covered by scan rules are measured on each volume.</translation>
    </message>
    <message>
        <source>Some locations could not be read. Their contents are excluded from the totals.</source>
        <translation>Some locations could not be read. Their contents are excluded from the totals.</translation>
    </message>
    <message>
        <source>Selected on this volume · %lld</source>
        <translation>Selected on this volume · %lld</translation>
    </message>
    <message>
        <source>Estimated size · %@</source>
        <translation>Estimated size · %@</translation>
    </message>
    <message>
        <source>Logs &amp; Reports</source>
        <translation>Logs &amp; Reports</translation>
    </message>
    <message>
        <source>Application Caches</source>
        <translation>Application Caches</translation>
    </message>
    <message>
        <source>Browser Caches</source>
        <translation>Browser Caches</translation>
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
        <translation>Developer Tools</translation>
    </message>
    <message>
        <source>AI Tools</source>
        <translation>AI Tools</translation>
    </message>
    <message>
        <source>Personal Files</source>
        <translation>Personal Files</translation>
    </message>
    <message>
        <source>Toggle all selectable items in this row</source>
        <translation>Toggle all selectable items in this row</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Blocked by macOS</source>
        <translation>Blocked by the system</translation>
    </message>
    <message>
        <source>Link not followed</source>
        <translation>Link not followed</translation>
    </message>
    <message>
        <source>Could not read</source>
        <translation>Could not read</translation>
    </message>
    <message>
        <source>Protected</source>
        <translation>Protected</translation>
    </message>
    <message>
        <source>Some locations could not be read</source>
        <translation>Some locations could not be read</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Recommended</translation>
    </message>
    <message>
        <source>Review first</source>
        <translation>Review first</translation>
    </message>
    <message>
        <source>No files found</source>
        <translation>No files found</translation>
    </message>
    <message>
        <source>Items containing protected files are excluded from selection.</source>
        <translation>Items containing protected files are excluded from selection.</translation>
    </message>
    <message>
        <source>The custom Xcode location could not be verified and was skipped.</source>
        <translation>The custom Xcode location could not be verified and was skipped.</translation>
    </message>
    <message>
        <source>%@ selected</source>
        <translation>%@ selected</translation>
    </message>
    <message>
        <source>%@ protected</source>
        <translation>%@ protected</translation>
    </message>
    <message>
        <source>Kept out of cleanup selections</source>
        <translation>Kept out of cleanup selections</translation>
    </message>
    <message>
        <source>Backups &amp; Xcode Archives</source>
        <translation>Backups &amp; Xcode Archives</translation>
    </message>
    <message>
        <source>iPhone and iPad backups, Time Machine snapshots, and archived builds with debug symbols.</source>
        <translation>iPhone and iPad backups, Time Machine snapshots, and archived builds with debug symbols.</translation>
    </message>
    <message>
        <source>Simulator, Container &amp; Virtual Machine Data</source>
        <translation>Simulator, Container &amp; Virtual Machine Data</translation>
    </message>
    <message>
        <source>Simulator devices and runtimes, Docker volumes, and virtual disks.</source>
        <translation>Simulator devices and runtimes, Docker volumes, and virtual disks.</translation>
    </message>
    <message>
        <source>Documents &amp; App Data</source>
        <translation>Documents &amp; App Data</translation>
    </message>
    <message>
        <source>Document and photo folders, mail, cloud sync data, browser profiles, passwords and app settings. Review personal files in Downloads and the Trash.</source>
        <translation>Document and photo folders, mail, cloud sync data, browser profiles, passwords and app settings. Review personal files in Downloads and the Trash.</translation>
    </message>
    <message>
        <source>System &amp; Signed App Files</source>
        <translation>System &amp; Signed App Files</translation>
    </message>
    <message>
        <source>System files, installed apps and their language resources, startup items and shared caches.</source>
        <translation>System files, installed apps and their language resources, startup items and shared caches.</translation>
    </message>
    <message>
        <source>The item overlaps protected or unselected data.</source>
        <translation>The item overlaps protected or unselected data.</translation>
    </message>
    <message>
        <source>The item changed since the scan.</source>
        <translation>The item changed since the scan.</translation>
    </message>
    <message>
        <source>File preserved at:</source>
        <translation>File preserved at:</translation>
    </message>
    <message>
        <source>Cleanup finished</source>
        <translation>Cleanup finished</translation>
    </message>
    <message>
        <source>Removed files · %lld · %@</source>
        <translation>Removed files · %lld · %@</translation>
    </message>
    <message>
        <source>Show removed files</source>
        <translation>Show removed files</translation>
    </message>
    <message>
        <source>Could not remove · %lld</source>
        <translation>Could not remove · %lld</translation>
    </message>
    <message>
        <source>Permanently delete selected files?</source>
        <translation>Permanently delete selected files?</translation>
    </message>
    <message>
        <source>Files to delete · %lld · %@</source>
        <translation>Files to delete · %lld · %@</translation>
    </message>
    <message>
        <source>The list contains only eligible selected files.</source>
        <translation>The list contains only eligible selected files.</translation>
    </message>
    <message>
        <source>Files · %lld</source>
        <translation>Files · %lld</translation>
    </message>
    <message>
        <source>This cannot be undone.</source>
        <translation>This cannot be undone.</translation>
    </message>
    <message>
        <source>No selected files are eligible for cleanup.</source>
        <translation>No selected files are eligible for cleanup.</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Delete Permanently</translation>
    </message>
    <message>
        <source>Capacity unavailable</source>
        <translation>Capacity unavailable</translation>
    </message>
    <message>
        <source>The used space is for this volume. APFS volumes can share the displayed total capacity.</source>
        <translation>The used space is for this volume. Volumes of one disk can share the displayed total capacity.</translation>
    </message>
    <message>
        <source>Startup Disk</source>
        <translation>System Disk</translation>
    </message>
    <message>
        <source>External Volume</source>
        <translation>External Volume</translation>
    </message>
    <message>
        <source>Other Volume</source>
        <translation>Other Volume</translation>
    </message>
    <message>
        <source>Older App Logs &amp; Crash Reports</source>
        <translation>Older App Logs &amp; Crash Reports</translation>
    </message>
    <message>
        <source>Logs and diagnostic reports last modified more than 7 days ago.</source>
        <translation>Logs and diagnostic reports last modified more than 7 days ago.</translation>
    </message>
    <message>
        <source>System Crash Reports</source>
        <translation>System Crash Reports</translation>
    </message>
    <message>
        <source>System-wide diagnostic reports can be useful for troubleshooting.</source>
        <translation>System-wide diagnostic reports can be useful for troubleshooting.</translation>
    </message>
    <message>
        <source>Known App Caches</source>
        <translation>Known App Caches</translation>
    </message>
    <message>
        <source>Temporary files from supported apps, including Cursor and Slack.</source>
        <translation>Temporary files from supported apps, including Cursor and Slack.</translation>
    </message>
    <message>
        <source>Other App Caches</source>
        <translation>Other App Caches</translation>
    </message>
    <message>
        <source>Check each folder. Some apps store offline files or local state in their caches.</source>
        <translation>Check each folder. Some apps store offline files or local state in their caches.</translation>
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
        <translation>Google Chrome Service Worker</translation>
    </message>
    <message>
        <source>Microsoft Edge Service Worker</source>
        <translation>Microsoft Edge Service Worker</translation>
    </message>
    <message>
        <source>Brave Service Worker</source>
        <translation>Brave Service Worker</translation>
    </message>
    <message>
        <source>Web, code and graphics caches. Sites may load more slowly the next time.</source>
        <translation>Web, code and graphics caches. Sites may load more slowly the next time.</translation>
    </message>
    <message>
        <source>Contains offline website data and registrations used by push notifications and background sync.</source>
        <translation>Contains offline website data and registrations used by push notifications and background sync.</translation>
    </message>
    <message>
        <source>Xcode DerivedData</source>
        <translation>Xcode DerivedData</translation>
    </message>
    <message>
        <source>Build and index data. Review these projects and finish any running builds first.</source>
        <translation>Build and index data. Review these projects and finish any running builds first.</translation>
    </message>
    <message>
        <source>Xcode App Caches</source>
        <translation>Xcode App Caches</translation>
    </message>
    <message>
        <source>Temporary files and downloaded documentation used by Xcode.</source>
        <translation>Temporary files and downloaded documentation used by Xcode.</translation>
    </message>
    <message>
        <source>Device Support</source>
        <translation>Device Support</translation>
    </message>
    <message>
        <source>Debugging files Xcode copies from connected devices. Review before selecting.</source>
        <translation>Debugging files Xcode copies from connected devices. Review before selecting.</translation>
    </message>
    <message>
        <source>Device Logs</source>
        <translation>Device Logs</translation>
    </message>
    <message>
        <source>Diagnostic logs from connected devices.</source>
        <translation>Diagnostic logs from connected devices.</translation>
    </message>
    <message>
        <source>Xcode Archives</source>
        <translation>Xcode Archives</translation>
    </message>
    <message>
        <source>Archived builds and their debug symbols.</source>
        <translation>Archived builds and their debug symbols.</translation>
    </message>
    <message>
        <source>Simulator Caches</source>
        <translation>Simulator Caches</translation>
    </message>
    <message>
        <source>Review generated caches after quitting Simulator. Installed devices and runtimes are kept.</source>
        <translation>Review generated caches after quitting Simulator. Installed devices and runtimes are kept.</translation>
    </message>
    <message>
        <source>Simulator Devices</source>
        <translation>Simulator Devices</translation>
    </message>
    <message>
        <source>Simulator devices, installed apps and their data.</source>
        <translation>Simulator devices, installed apps and their data.</translation>
    </message>
    <message>
        <source>Simulator Runtimes</source>
        <translation>Simulator Runtimes</translation>
    </message>
    <message>
        <source>On-disk runtime files. Mounted copies are excluded.</source>
        <translation>On-disk runtime files. Mounted copies are excluded.</translation>
    </message>
    <message>
        <source>VS Code Caches</source>
        <translation>VS Code Caches</translation>
    </message>
    <message>
        <source>Temporary files used by Visual Studio Code.</source>
        <translation>Temporary files used by Visual Studio Code.</translation>
    </message>
    <message>
        <source>VS Code Logs &amp; Crash Reports</source>
        <translation>VS Code Logs &amp; Crash Reports</translation>
    </message>
    <message>
        <source>Review editor logs and crash reports before selecting.</source>
        <translation>Review editor logs and crash reports before selecting.</translation>
    </message>
    <message>
        <source>VS Code History &amp; Backups</source>
        <translation>VS Code History &amp; Backups</translation>
    </message>
    <message>
        <source>Local file history and backups may contain unsaved work.</source>
        <translation>Local file history and backups may contain unsaved work.</translation>
    </message>
    <message>
        <source>Android Studio Caches</source>
        <translation>Android Studio Caches</translation>
    </message>
    <message>
        <source>Version-specific caches used by Android Studio.</source>
        <translation>Version-specific caches used by Android Studio.</translation>
    </message>
    <message>
        <source>Android Studio Logs</source>
        <translation>Android Studio Logs</translation>
    </message>
    <message>
        <source>Review Android Studio logs and diagnostic reports before selecting.</source>
        <translation>Review Android Studio logs and diagnostic reports before selecting.</translation>
    </message>
    <message>
        <source>Android Virtual Devices</source>
        <translation>Android Virtual Devices</translation>
    </message>
    <message>
        <source>Emulator disks, apps and device data.</source>
        <translation>Emulator disks, apps and device data.</translation>
    </message>
    <message>
        <source>Tool &amp; Package Caches</source>
        <translation>Tool &amp; Package Caches</translation>
    </message>
    <message>
        <source>Tools can recreate or download these caches again, which can slow the next build.</source>
        <translation>Tools can recreate or download these caches again, which can slow the next build.</translation>
    </message>
    <message>
        <source>Clang Module Cache</source>
        <translation>Clang Module Cache</translation>
    </message>
    <message>
        <source>The command-line compiler can rebuild these cached modules.</source>
        <translation>The command-line compiler can rebuild these cached modules.</translation>
    </message>
    <message>
        <source>npm npx Cache</source>
        <translation>npm npx Cache</translation>
    </message>
    <message>
        <source>Packages downloaded by npx can be downloaded again.</source>
        <translation>Packages downloaded by npx can be downloaded again.</translation>
    </message>
    <message>
        <source>Shared Dependencies</source>
        <translation>Shared Dependencies</translation>
    </message>
    <message>
        <source>Check packages used by offline builds or linked environments before selecting.</source>
        <translation>Check packages used by offline builds or linked environments before selecting.</translation>
    </message>
    <message>
        <source>Review individual downloads, including installers and archives.</source>
        <translation>Review individual downloads, including installers and archives.</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>Check that you no longer need to restore these files.</source>
        <translation>Check that you no longer need to restore these files.</translation>
    </message>
    <message>
        <source>Recent App Logs &amp; Crash Reports</source>
        <translation>Recent App Logs &amp; Crash Reports</translation>
    </message>
    <message>
        <source>Recent logs may be useful for troubleshooting.</source>
        <translation>Recent logs may be useful for troubleshooting.</translation>
    </message>
    <message>
        <source>System Logs</source>
        <translation>System Logs</translation>
    </message>
    <message>
        <source>System logs include installation, networking and disk diagnostics.</source>
        <translation>System logs include installation, networking and disk diagnostics.</translation>
    </message>
    <message>
        <source>System Caches</source>
        <translation>System Caches</translation>
    </message>
    <message>
        <source>Caches managed by macOS and shared system services.</source>
        <translation>Caches managed by the system and shared system services.</translation>
    </message>
    <message>
        <source>Unreadable Preference Formats</source>
        <translation>Unreadable Preference Formats</translation>
    </message>
    <message>
        <source>Preference files whose property list format could not be parsed.</source>
        <translation>Preference files whose property list format could not be parsed.</translation>
    </message>
    <message>
        <source>Missing Startup Executables</source>
        <translation>Missing Startup Executables</translation>
    </message>
    <message>
        <source>Launch configuration files pointing to a missing executable.</source>
        <translation>Launch configuration files pointing to a missing executable.</translation>
    </message>
    <message>
        <source>Xcode Device Installation Cache</source>
        <translation>Xcode Device Installation Cache</translation>
    </message>
    <message>
        <source>CoreDevice caches update files used to install builds on devices.</source>
        <translation>CoreDevice caches update files used to install builds on devices.</translation>
    </message>
    <message>
        <source>Sandboxed App Caches</source>
        <translation>Sandboxed App Caches</translation>
    </message>
    <message>
        <source>Cache directories managed by sandboxed apps and macOS services.</source>
        <translation>Cache directories managed by sandboxed apps and system services.</translation>
    </message>
    <message>
        <source>macOS App Caches</source>
        <translation>System App Caches</translation>
    </message>
    <message>
        <source>Per-user caches managed by Apple apps and services.</source>
        <translation>Per-user caches managed by Apple apps and services.</translation>
    </message>
    <message>
        <source>Other Google App Caches</source>
        <translation>Other Google App Caches</translation>
    </message>
    <message>
        <source>Review caches outside Chrome and Android Studio.</source>
        <translation>Review caches outside Chrome and Android Studio.</translation>
    </message>
    <message>
        <source>Additional App Languages</source>
        <translation>Additional App Languages</translation>
    </message>
    <message>
        <source>Language resources bundled with installed apps. Modifying them can break code signatures.</source>
        <translation>Language resources bundled with installed apps. Modifying them can break code signatures.</translation>
    </message>
    <message>
        <source>Universal App Binaries</source>
        <translation>Universal App Binaries</translation>
    </message>
    <message>
        <source>Estimated size of code for the other Mac processor architecture. The installed apps are protected.</source>
        <translation>Estimated size of code for the other processor architecture. The installed apps are protected.</translation>
    </message>
    <message>
        <source>AI Tool Caches &amp; Logs</source>
        <translation>AI Tool Caches &amp; Logs</translation>
    </message>
    <message>
        <source>Known cache and log locations for Claude, Codex and Antigravity.</source>
        <translation>Known cache and log locations for Claude, Codex and Antigravity.</translation>
    </message>
    <message>
        <source>Gemini CLI Project Data</source>
        <translation>Gemini CLI Project Data</translation>
    </message>
    <message>
        <source>Gemini CLI uses this folder for session history and recovery checkpoints.</source>
        <translation>Gemini CLI uses this folder for session history and recovery checkpoints.</translation>
    </message>
    <message>
        <source>Claude Code Temporary Files</source>
        <translation>Claude Code Temporary Files</translation>
    </message>
    <message>
        <source>Temporary Claude Code files for the current macOS user may include work in progress.</source>
        <translation>Temporary Claude Code files for the current user may include work in progress.</translation>
    </message>
    <message>
        <source>Local AI Models</source>
        <translation>Local AI Models</translation>
    </message>
    <message>
        <source>Downloaded models used for local inference.</source>
        <translation>Downloaded models used for local inference.</translation>
    </message>
    <message>
        <source>iPhone &amp; iPad Backups</source>
        <translation>iPhone &amp; iPad Backups</translation>
    </message>
    <message>
        <source>Device backups stored on this Mac can be used to restore your data.</source>
        <translation>Device backups stored on this computer can be used to restore your data.</translation>
    </message>
    <message>
        <source>Document Version Storage</source>
        <translation>Document Version Storage</translation>
    </message>
    <message>
        <source>macOS uses this storage to restore previous versions of documents.</source>
        <translation>The system uses this storage to restore previous versions of documents.</translation>
    </message>
    <message>
        <source>Deleted User Backups</source>
        <translation>Deleted User Backups</translation>
    </message>
    <message>
        <source>Home folders saved by macOS when an account was removed.</source>
        <translation>Home folders saved by the system when an account was removed.</translation>
    </message>
    <message>
        <source>Mail Downloads</source>
        <translation>Mail Downloads</translation>
    </message>
    <message>
        <source>Local copies of attachments opened from Mail.</source>
        <translation>Local copies of attachments opened from Mail.</translation>
    </message>
    <message>
        <source>Mail Attachments</source>
        <translation>Mail Attachments</translation>
    </message>
    <message>
        <source>Attachments in local Mail stores remain protected.</source>
        <translation>Attachments in local Mail stores remain protected.</translation>
    </message>
    <message>
        <source>Mail Trash</source>
        <translation>Mail Trash</translation>
    </message>
    <message>
        <source>Local deleted mail remains protected.</source>
        <translation>Local deleted mail remains protected.</translation>
    </message>
    <message>
        <source>Volume Trash</source>
        <translation>Volume Trash</translation>
    </message>
    <message>
        <source>This user&apos;s Trash on each mounted writable disk.</source>
        <translation>This user&apos;s Trash on each mounted writable disk.</translation>
    </message>
    <message>
        <source>macOS Per-User Caches</source>
        <translation>System Per-User Caches</translation>
    </message>
    <message>
        <source>Per-user cache folders managed by macOS and apps.</source>
        <translation>Per-user cache folders managed by the system and apps.</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Custom Method…</source>
        <translation>Custom Method…</translation>
    </message>
    <message>
        <source>Transport security</source>
        <translation>Transport security</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Plaintext</source>
        <translation>Plaintext</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>TLS (skip verification)</source>
        <translation>TLS (skip verification)</translation>
    </message>
    <message>
        <source>Custom Method</source>
        <translation>Custom Method</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Invoke</source>
        <translation>Invoke</translation>
    </message>
    <message>
        <source>Import cURL</source>
        <translation>Import cURL</translation>
    </message>
    <message>
        <source>Paste a curl command. It is read, never run.</source>
        <translation>Paste a curl command. It is read, never run.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Importing this command reads these files:</source>
        <translation>Importing this command reads these files:</translation>
    </message>
    <message>
        <source>Read and Import</source>
        <translation>Read and Import</translation>
    </message>
    <message>
        <source>%@ Copy</source>
        <translation>%@ Copy</translation>
    </message>
    <message>
        <source>API Debugger data couldn&apos;t be saved.</source>
        <translation>API Debugger data couldn&apos;t be saved.</translation>
    </message>
    <message>
        <source>Saved API Debugger data was damaged and has been set aside.</source>
        <translation>Saved API Debugger data was damaged and has been set aside.</translation>
    </message>
    <message>
        <source>API Debugger data couldn&apos;t be loaded.</source>
        <translation>API Debugger data couldn&apos;t be loaded.</translation>
    </message>
    <message>
        <source>Environments</source>
        <translation>Environments</translation>
    </message>
    <message>
        <source>Use a variable as {{name}} in addresses, headers and bodies. Values are kept in a file only you can read.</source>
        <translation>Use a variable as {{name}} in addresses, headers and bodies. Values are kept in a file only you can read.</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>New Environment</source>
        <translation>New Environment</translation>
    </message>
    <message>
        <source>New Request</source>
        <translation>New Request</translation>
    </message>
    <message>
        <source>HTTP Request</source>
        <translation>HTTP Request</translation>
    </message>
    <message>
        <source>GraphQL Request</source>
        <translation>GraphQL Request</translation>
    </message>
    <message>
        <source>gRPC Request</source>
        <translation>gRPC Request</translation>
    </message>
    <message>
        <source>WebSocket Request</source>
        <translation>WebSocket Request</translation>
    </message>
    <message>
        <source>Import cURL…</source>
        <translation>Import cURL…</translation>
    </message>
    <message>
        <source>Params</source>
        <translation>Params</translation>
    </message>
    <message>
        <source>Headers</source>
        <translation>Headers</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>Body</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Untitled Request</source>
        <translation>Untitled Request</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>Redirects</source>
        <translation>Redirects</translation>
    </message>
    <message>
        <source>Request</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Unsaved</source>
        <translation>Unsaved</translation>
    </message>
    <message>
        <source>Copy as cURL</source>
        <translation>Copy as cURL</translation>
    </message>
    <message>
        <source>Save Request</source>
        <translation>Save Request</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Saved requests appear here.</source>
        <translation>Saved requests appear here.</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>No matches</translation>
    </message>
    <message>
        <source>Requests you send appear here.</source>
        <translation>Requests you send appear here.</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>Duplicate Request</source>
        <translation>Duplicate Request</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>Delete…</translation>
    </message>
    <message>
        <source>Open in New Tab</source>
        <translation>Open in New Tab</translation>
    </message>
    <message>
        <source>Delete from History</source>
        <translation>Delete from History</translation>
    </message>
    <message>
        <source>Delete this saved request?</source>
        <translation>Delete this saved request?</translation>
    </message>
    <message>
        <source>Clear the request history?</source>
        <translation>Clear the request history?</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>Environment</translation>
    </message>
    <message>
        <source>No Environment</source>
        <translation>No Environment</translation>
    </message>
    <message>
        <source>Manage Environments…</source>
        <translation>Manage Environments…</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>Copy Message</source>
        <translation>Copy Message</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>Connecting to %@</source>
        <translation>Connecting to %@</translation>
    </message>
    <message>
        <source>Connected with subprotocol %@</source>
        <translation>Connected with subprotocol %@</translation>
    </message>
    <message>
        <source>Closed by the server with code %@</source>
        <translation>Closed by the server with code %@</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>Pong received after %@</source>
        <translation>Pong received after %@</translation>
    </message>
    <message>
        <source>Connect to start a message log.</source>
        <translation>Connect to start a message log.</translation>
    </message>
    <message numerus="yes">
        <source>%lld messages</source>
        <translation>
            <numerusform>%lld message</numerusform>
            <numerusform>%lld messages</numerusform>
        </translation>
    </message>
    <message>
        <source>Message format</source>
        <translation>Message format</translation>
    </message>
    <message>
        <source>Binary (Hex)</source>
        <translation>Binary (Hex)</translation>
    </message>
    <message>
        <source>Binary (Base64)</source>
        <translation>Binary (Base64)</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Connect to send messages.</source>
        <translation>Connect to send messages.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Previous Match</source>
        <translation>Previous Match</translation>
    </message>
    <message>
        <source>Next Match</source>
        <translation>Next Match</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Auth type</source>
        <translation>Auth type</translation>
    </message>
    <message>
        <source>No Auth</source>
        <translation>No Auth</translation>
    </message>
    <message>
        <source>Bearer Token</source>
        <translation>Bearer Token</translation>
    </message>
    <message>
        <source>Basic Auth</source>
        <translation>Basic Auth</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>API Key</translation>
    </message>
    <message>
        <source>Values can use {{variables}}. Saved requests keep them unencrypted in a file on this Mac that only your account can read. History leaves them out.</source>
        <translation>Values can use {{variables}}. Saved requests keep them in the credential vault of your account. History leaves them out.</translation>
    </message>
    <message>
        <source>This request doesn&apos;t use authorization.</source>
        <translation>This request doesn&apos;t use authorization.</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Key name</source>
        <translation>Key name</translation>
    </message>
    <message>
        <source>Add to</source>
        <translation>Add to</translation>
    </message>
    <message>
        <source>Query Parameter</source>
        <translation>Query Parameter</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Limits connecting and loading services. Calls run until they finish or you cancel.</source>
        <translation>Limits connecting and loading services. Calls run until they finish or you cancel.</translation>
    </message>
    <message>
        <source>0 waits indefinitely.</source>
        <translation>0 waits indefinitely.</translation>
    </message>
    <message>
        <source>Subprotocols</source>
        <translation>Subprotocols</translation>
    </message>
    <message>
        <source>For example graphql-transport-ws, chat</source>
        <translation>For example graphql-transport-ws, chat</translation>
    </message>
    <message>
        <source>Follow redirects</source>
        <translation>Follow redirects</translation>
    </message>
    <message>
        <source>Show fields with default values</source>
        <translation>Show fields with default values</translation>
    </message>
    <message>
        <source>TLS settings are next to the target address.</source>
        <translation>TLS settings are next to the target address.</translation>
    </message>
    <message>
        <source>Allow insecure TLS (accept self-signed certificates)</source>
        <translation>Allow insecure TLS (accept self-signed certificates)</translation>
    </message>
    <message>
        <source>Certificate checks are skipped for this request only. Use this only with servers you trust.</source>
        <translation>Certificate checks are skipped for this request only. Use this only with servers you trust.</translation>
    </message>
    <message>
        <source>Auth</source>
        <translation>Auth</translation>
    </message>
    <message>
        <source>DNS Lookup</source>
        <translation>DNS Lookup</translation>
    </message>
    <message>
        <source>TCP Connect</source>
        <translation>TCP Connect</translation>
    </message>
    <message>
        <source>TLS Handshake</source>
        <translation>TLS Handshake</translation>
    </message>
    <message>
        <source>Request Sent</source>
        <translation>Request Sent</translation>
    </message>
    <message>
        <source>Waiting (TTFB)</source>
        <translation>Waiting (TTFB)</translation>
    </message>
    <message>
        <source>Content Download</source>
        <translation>Content Download</translation>
    </message>
    <message>
        <source>Timing isn&apos;t available for this response.</source>
        <translation>Timing isn&apos;t available for this response.</translation>
    </message>
    <message>
        <source>Remote address</source>
        <translation>Remote address</translation>
    </message>
    <message>
        <source>The connection was reused, so there was no DNS lookup or connect.</source>
        <translation>The connection was reused, so there was no DNS lookup or connect.</translation>
    </message>
    <message>
        <source>This file could not be opened as a PDF.</source>
        <translation>This file could not be opened as a PDF.</translation>
    </message>
    <message>
        <source>This PDF is password locked.</source>
        <translation>This PDF is password locked.</translation>
    </message>
    <message>
        <source>This PDF has no pages.</source>
        <translation>This PDF has no pages.</translation>
    </message>
    <message>
        <source>Merged PDF</source>
        <translation>Merged PDF</translation>
    </message>
    <message>
        <source>This PDF is read-only.</source>
        <translation>This PDF is read-only.</translation>
    </message>
    <message>
        <source>The edited PDF could not be written.</source>
        <translation>The edited PDF could not be written.</translation>
    </message>
    <message>
        <source>The file changed on disk. Use Save As to keep your edits in a separate file.</source>
        <translation>The file changed on disk. Use Save As to keep your edits in a separate file.</translation>
    </message>
    <message>
        <source>Choose a different name for the exported copy.</source>
        <translation>Choose a different name for the exported copy.</translation>
    </message>
    <message>
        <source>“%@” already exists. This copy is only written as a new file: choose another name.</source>
        <translation>“%@” already exists. This copy is only written as a new file: choose another name.</translation>
    </message>
    <message>
        <source>The file changed on disk. Reopen it or export a copy.</source>
        <translation>The file changed on disk. Reopen it or export a copy.</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>The request is not valid.</source>
        <translation>The request is not valid.</translation>
    </message>
    <message>
        <source>Annotate</source>
        <translation>Annotate</translation>
    </message>
    <message>
        <source>Fill &amp; Sign</source>
        <translation>Fill &amp; Sign</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>Strikethrough</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>Sticky Note</source>
        <translation>Sticky Note</translation>
    </message>
    <message>
        <source>Edit Original Text</source>
        <translation>Edit Original Text</translation>
    </message>
    <message>
        <source>Fill Text</source>
        <translation>Fill Text</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>Fit Width</translation>
    </message>
    <message>
        <source>Drag to select text.</source>
        <translation>Drag to select text.</translation>
    </message>
    <message>
        <source>Drag across text to mark it.</source>
        <translation>Drag across text to mark it.</translation>
    </message>
    <message>
        <source>Drag on the page to draw.</source>
        <translation>Drag on the page to draw.</translation>
    </message>
    <message>
        <source>Click the page to add or edit a note.</source>
        <translation>Click the page to add or edit a note.</translation>
    </message>
    <message>
        <source>Click the text you want to change.</source>
        <translation>Click the text you want to change.</translation>
    </message>
    <message>
        <source>Click a field or the page to enter text.</source>
        <translation>Click a field or the page to enter text.</translation>
    </message>
    <message>
        <source>Click to place your signature, or drag to size it.</source>
        <translation>Click to place your signature, or drag to size it.</translation>
    </message>
    <message>
        <source>Page %lld of %lld</source>
        <translation>Page %lld of %lld</translation>
    </message>
    <message>
        <source>Open PDF…</source>
        <translation>Open PDF…</translation>
    </message>
    <message>
        <source>Document Actions</source>
        <translation>Document Actions</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>Save changes to “%@”?</source>
        <translation>Save changes to “%@”?</translation>
    </message>
    <message>
        <source>Discard Changes</source>
        <translation>Discard Changes</translation>
    </message>
    <message>
        <source>PDF documents</source>
        <translation>PDF documents</translation>
    </message>
    <message>
        <source>This PDF does not allow pages to be copied.</source>
        <translation>This PDF does not allow pages to be copied.</translation>
    </message>
    <message>
        <source>A PDF page could not be copied.</source>
        <translation>A PDF page could not be copied.</translation>
    </message>
    <message>
        <source>Keep at least one page in the document.</source>
        <translation>Keep at least one page in the document.</translation>
    </message>
    <message>
        <source>Choose at least two PDFs to merge.</source>
        <translation>Choose at least two PDFs to merge.</translation>
    </message>
    <message>
        <source>Manage Pages</source>
        <translation>Manage Pages</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Insert Blank Page</source>
        <translation>Insert Blank Page</translation>
    </message>
    <message>
        <source>Append Files</source>
        <translation>Append Files</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Duplicate Pages</source>
        <translation>Duplicate Pages</translation>
    </message>
    <message>
        <source>Extract Pages</source>
        <translation>Extract Pages</translation>
    </message>
    <message>
        <source>This PDF was damaged and has been repaired. Use Save As to keep the repaired document in a separate file.</source>
        <translation>This PDF was damaged and has been repaired. Use Save As to keep the repaired document in a separate file.</translation>
    </message>
    <message>
        <source>Review the refreshed capture before moving it to the Trash.</source>
        <translation>Review the refreshed capture before moving it to the Trash.</translation>
    </message>
    <message>
        <source>Not Set</source>
        <translation>Not Set</translation>
    </message>
    <message>
        <source>The selected window is no longer available. Select it again.</source>
        <translation>The selected window is no longer available. Select it again.</translation>
    </message>
    <message>
        <source>The selected display was disconnected. Select it again.</source>
        <translation>The selected display was disconnected. Select it again.</translation>
    </message>
    <message>
        <source>The capture area is no longer on this display. Select it again.</source>
        <translation>The capture area is no longer on this display. Select it again.</translation>
    </message>
    <message>
        <source>The screenshot could not be captured. Try again.</source>
        <translation>The screenshot could not be captured. Try again.</translation>
    </message>
    <message>
        <source>Could not finish the recording.</source>
        <translation>Could not finish the recording.</translation>
    </message>
    <message>
        <source>The selected microphone is unavailable. Select another microphone or continue without it.</source>
        <translation>The selected microphone is unavailable. Select another microphone or continue without it.</translation>
    </message>
    <message>
        <source>The selected window or display is no longer available.</source>
        <translation>The selected window or display is no longer available.</translation>
    </message>
    <message>
        <source>A recording is already in progress.</source>
        <translation>A recording is already in progress.</translation>
    </message>
    <message>
        <source>This recording size is not supported. Choose 1080p and try again.</source>
        <translation>This recording size is not supported. Choose 1080p and try again.</translation>
    </message>
    <message>
        <source>No video frames were captured. Check Screen Recording access and try again.</source>
        <translation>No video frames were captured. Check Screen Recording access and try again.</translation>
    </message>
    <message>
        <source>Your temporary recording is kept at:</source>
        <translation>Your temporary recording is kept at:</translation>
    </message>
    <message>
        <source>Could not encode the screenshot.</source>
        <translation>Could not encode the screenshot.</translation>
    </message>
    <message>
        <source>The screenshot is kept in recovery storage. Use Save As to choose another folder.</source>
        <translation>The screenshot is kept in recovery storage. Use Save As to choose another folder.</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Watermark</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Highlighter</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>Batch delete</source>
        <translation>Batch delete</translation>
    </message>
    <message>
        <source>Worktrees and branches</source>
        <translation>Worktrees and branches</translation>
    </message>
    <message>
        <source>Local worktrees</source>
        <translation>Local worktrees</translation>
    </message>
    <message>
        <source>Local branches</source>
        <translation>Local branches</translation>
    </message>
    <message>
        <source>Project total includes shared Git data and all local worktrees.</source>
        <translation>Project total includes shared Git data and all local worktrees.</translation>
    </message>
    <message>
        <source>Also delete associated branches</source>
        <translation>Also delete associated branches</translation>
    </message>
    <message>
        <source>Also delete associated merged branches</source>
        <translation>Also delete associated merged branches</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Delete selected</translation>
    </message>
    <message>
        <source>The listed worktree folders and local branches will be deleted.</source>
        <translation>The listed worktree folders and local branches will be deleted.</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Choose a remote parent folder</source>
        <translation>Choose a remote parent folder</translation>
    </message>
    <message>
        <source>Add a remote repository folder</source>
        <translation>Add a remote repository folder</translation>
    </message>
    <message>
        <source>Full path or ~</source>
        <translation>Full path or ~</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Choose this folder</source>
        <translation>Choose this folder</translation>
    </message>
    <message>
        <source>Add this folder</source>
        <translation>Add this folder</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>Web Page</translation>
    </message>
    <message>
        <source>Torrent</source>
        <translation>Torrent</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>Fetching torrent metadata…</source>
        <translation>Fetching torrent metadata…</translation>
    </message>
    <message>
        <source>Waiting for peers…</source>
        <translation>Waiting for peers…</translation>
    </message>
    <message>
        <source>Stop Seeding</source>
        <translation>Stop Seeding</translation>
    </message>
    <message>
        <source>Scan Mac</source>
        <translation>Scan Computer</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>Choose File…</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>No file chosen</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Field type</source>
        <translation>Field type</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Raw</translation>
    </message>
    <message>
        <source>Binary File</source>
        <translation>Binary File</translation>
    </message>
    <message>
        <source>Body type</source>
        <translation>Body type</translation>
    </message>
    <message>
        <source>Beautify</source>
        <translation>Beautify</translation>
    </message>
    <message>
        <source>This request doesn&apos;t send a body.</source>
        <translation>This request doesn&apos;t send a body.</translation>
    </message>
    <message>
        <source>Request body</source>
        <translation>Request body</translation>
    </message>
    <message>
        <source>Add Field</source>
        <translation>Add Field</translation>
    </message>
    <message>
        <source>The file is sent as the request body.</source>
        <translation>The file is sent as the request body.</translation>
    </message>
    <message>
        <source>Copy Field Name</source>
        <translation>Copy Field Name</translation>
    </message>
    <message>
        <source>Operation name</source>
        <translation>Operation name</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>GraphQL query</source>
        <translation>GraphQL query</translation>
    </message>
    <message>
        <source>GraphQL variables</source>
        <translation>GraphQL variables</translation>
    </message>
    <message>
        <source>Variables are sent as a JSON object.</source>
        <translation>Variables are sent as a JSON object.</translation>
    </message>
    <message>
        <source>GraphQL variables must be a JSON object.</source>
        <translation>GraphQL variables must be a JSON object.</translation>
    </message>
    <message>
        <source>Fetch Schema</source>
        <translation>Fetch Schema</translation>
    </message>
    <message>
        <source>Filter fields</source>
        <translation>Filter fields</translation>
    </message>
    <message>
        <source>Fetch the schema with an introspection query to browse its queries and mutations.</source>
        <translation>Fetch the schema with an introspection query to browse its queries and mutations.</translation>
    </message>
    <message>
        <source>Fetching…</source>
        <translation>Fetching…</translation>
    </message>
    <message>
        <source>%@ types</source>
        <translation>%@ types</translation>
    </message>
    <message>
        <source>Queries</source>
        <translation>Queries</translation>
    </message>
    <message>
        <source>Mutations</source>
        <translation>Mutations</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>Subscriptions</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Schema</source>
        <translation>Schema</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>Service Definition</source>
        <translation>Service Definition</translation>
    </message>
    <message>
        <source>Add Parameter</source>
        <translation>Add Parameter</translation>
    </message>
    <message>
        <source>Remove parameter %@</source>
        <translation>Remove parameter %@</translation>
    </message>
    <message>
        <source>Remove header %@</source>
        <translation>Remove header %@</translation>
    </message>
    <message>
        <source>Remove field %@</source>
        <translation>Remove field %@</translation>
    </message>
    <message>
        <source>Remove variable %@</source>
        <translation>Remove variable %@</translation>
    </message>
    <message>
        <source>Remove key %@</source>
        <translation>Remove key %@</translation>
    </message>
    <message>
        <source>Remove row %@</source>
        <translation>Remove row %@</translation>
    </message>
    <message>
        <source>Add Header</source>
        <translation>Add Header</translation>
    </message>
    <message>
        <source>Pretty</source>
        <translation>Pretty</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>The server returned GraphQL errors.</source>
        <translation>The server returned GraphQL errors.</translation>
    </message>
    <message>
        <source>Response body</source>
        <translation>Response body</translation>
    </message>
    <message>
        <source>Formatting…</source>
        <translation>Formatting…</translation>
    </message>
    <message>
        <source>The response has no body.</source>
        <translation>The response has no body.</translation>
    </message>
    <message>
        <source>Binary data is shown as a hex preview. Save the response to keep the full body.</source>
        <translation>Binary data is shown as a hex preview. Save the response to keep the full body.</translation>
    </message>
    <message>
        <source>Only the first 2 MB is shown. Save the response to keep the full body.</source>
        <translation>Only the first 2 MB is shown. Save the response to keep the full body.</translation>
    </message>
    <message>
        <source>GraphQL errors: %@</source>
        <translation>GraphQL errors: %@</translation>
    </message>
    <message>
        <source>The response couldn&apos;t be saved.</source>
        <translation>The response couldn&apos;t be saved.</translation>
    </message>
    <message>
        <source>grpcurl isn&apos;t installed</source>
        <translation>grpcurl isn&apos;t installed</translation>
    </message>
    <message>
        <source>gRPC requests run through the grpcurl command-line tool. Install it with Homebrew, then check again.</source>
        <translation>gRPC requests run through the grpcurl command-line tool. Debian has no package of it: install it with Go (the golang-go package), then check again.</translation>
    </message>
    <message>
        <source>brew install grpcurl</source>
        <translation>go install github.com/fullstorydev/grpcurl/cmd/grpcurl@latest</translation>
    </message>
    <message>
        <source>Brimvale looks in /opt/homebrew/bin, /usr/local/bin, ~/go/bin and your PATH.</source>
        <translation>Brimvale looks in /opt/homebrew/bin, /usr/local/bin, $GOBIN, $GOPATH/bin, ~/go/bin and your PATH.</translation>
    </message>
    <message>
        <source>Methods</source>
        <translation>Methods</translation>
    </message>
    <message>
        <source>Load Services</source>
        <translation>Load Services</translation>
    </message>
    <message>
        <source>Reload Services</source>
        <translation>Reload Services</translation>
    </message>
    <message>
        <source>package.Service/Method</source>
        <translation>package.Service/Method</translation>
    </message>
    <message>
        <source>Use Template</source>
        <translation>Use Template</translation>
    </message>
    <message>
        <source>Request message</source>
        <translation>Request message</translation>
    </message>
    <message>
        <source>The request message is JSON. For client streaming, enter one JSON object per message.</source>
        <translation>The request message is JSON. For client streaming, enter one JSON object per message.</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t describe the method.</source>
        <translation>grpcurl couldn&apos;t describe the method.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Server Reflection</source>
        <translation>Server Reflection</translation>
    </message>
    <message>
        <source>Proto Files</source>
        <translation>Proto Files</translation>
    </message>
    <message>
        <source>Proto files</source>
        <translation>Proto files</translation>
    </message>
    <message>
        <source>Import paths</source>
        <translation>Import paths</translation>
    </message>
    <message>
        <source>Add Proto Files…</source>
        <translation>Add Proto Files…</translation>
    </message>
    <message>
        <source>Add Import Path…</source>
        <translation>Add Import Path…</translation>
    </message>
    <message>
        <source>Proto files are resolved against the import paths. Listing services doesn&apos;t need a server.</source>
        <translation>Proto files are resolved against the import paths. Listing services doesn&apos;t need a server.</translation>
    </message>
    <message>
        <source>Services are discovered from the server&apos;s reflection API.</source>
        <translation>Services are discovered from the server&apos;s reflection API.</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t list the services.</source>
        <translation>grpcurl couldn&apos;t list the services.</translation>
    </message>
    <message>
        <source>Definition</source>
        <translation>Definition</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>Response</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Invoke a method to see the response.</source>
        <translation>Invoke a method to see the response.</translation>
    </message>
    <message>
        <source>Press ⌘↩ to invoke.</source>
        <translation>Press Ctrl+Enter to invoke.</translation>
    </message>
    <message>
        <source>The call returned no messages.</source>
        <translation>The call returned no messages.</translation>
    </message>
    <message>
        <source>No response headers</source>
        <translation>No response headers</translation>
    </message>
    <message>
        <source>No trailers</source>
        <translation>No trailers</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Trailers</source>
        <translation>Trailers</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>The call failed with a gRPC error.</source>
        <translation>The call failed with a gRPC error.</translation>
    </message>
    <message>
        <source>grpcurl couldn&apos;t complete the call.</source>
        <translation>grpcurl couldn&apos;t complete the call.</translation>
    </message>
    <message>
        <source>Waiting for the response…</source>
        <translation>Waiting for the response…</translation>
    </message>
    <message>
        <source>Receiving…</source>
        <translation>Receiving…</translation>
    </message>
    <message>
        <source>Message %lld</source>
        <translation>Message %lld</translation>
    </message>
    <message>
        <source>Switch disk</source>
        <translation>Switch disk</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Rescan</translation>
    </message>
    <message>
        <source>Choose a disk to analyze</source>
        <translation>Choose a disk to analyze</translation>
    </message>
    <message>
        <source>Scan %@</source>
        <translation>Scan %@</translation>
    </message>
    <message>
        <source>Select a disk</source>
        <translation>Select a disk</translation>
    </message>
    <message>
        <source>Scanning %@…</source>
        <translation>Scanning %@…</translation>
    </message>
    <message>
        <source>Items scanned · %lld</source>
        <translation>Items scanned · %lld</translation>
    </message>
    <message>
        <source>%@ is connected again.</source>
        <translation>%@ is connected again.</translation>
    </message>
    <message>
        <source>%@ was disconnected.</source>
        <translation>%@ was disconnected.</translation>
    </message>
    <message>
        <source>Scan incomplete</source>
        <translation>Scan incomplete</translation>
    </message>
    <message>
        <source>Reconnect this disk to scan again, or choose another disk.</source>
        <translation>Reconnect this disk to scan again, or choose another disk.</translation>
    </message>
    <message>
        <source>Notification settings</source>
        <translation>Notification settings</translation>
    </message>
    <message>
        <source>This desktop has no notification settings to open.</source>
        <translation>This desktop has no notification settings to open.</translation>
    </message>
    <message>
        <source>Send a request to see the response.</source>
        <translation>Send a request to see the response.</translation>
    </message>
    <message>
        <source>The request was not redirected.</source>
        <translation>The request was not redirected.</translation>
    </message>
    <message>
        <source>Redirects are not followed for this request.</source>
        <translation>Redirects are not followed for this request.</translation>
    </message>
    <message>
        <source>Choose a file</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>Select a file in the working tree to view or edit it.</source>
        <translation>Select a file in the working tree to view or edit it.</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>Copy Draft</source>
        <translation>Copy Draft</translation>
    </message>
    <message>
        <source>Reload from Disk</source>
        <translation>Reload from Disk</translation>
    </message>
    <message>
        <source>View Changes</source>
        <translation>View Changes</translation>
    </message>
    <message>
        <source>Return to Git Workspace</source>
        <translation>Return to Git Workspace</translation>
    </message>
    <message>
        <source>Pop Out</source>
        <translation>Pop Out</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>Saved to %@</source>
        <translation>Saved to %@</translation>
    </message>
    <message>
        <source>Working tree file</source>
        <translation>Working tree file</translation>
    </message>
    <message>
        <source>Reload file from disk?</source>
        <translation>Reload file from disk?</translation>
    </message>
    <message>
        <source>Reloading replaces this draft with the version currently on disk. You can copy the draft before reloading.</source>
        <translation>Reloading replaces this draft with the version currently on disk. You can copy the draft before reloading.</translation>
    </message>
    <message>
        <source>Discard Draft and Reload</source>
        <translation>Discard Draft and Reload</translation>
    </message>
    <message>
        <source>Working tree files</source>
        <translation>Working tree files</translation>
    </message>
    <message>
        <source>Refresh files</source>
        <translation>Refresh files</translation>
    </message>
    <message>
        <source>Open files in</source>
        <translation>Open files in</translation>
    </message>
    <message>
        <source>Git workspace</source>
        <translation>Git workspace</translation>
    </message>
    <message>
        <source>Separate window</source>
        <translation>Separate window</translation>
    </message>
    <message>
        <source>Show Git-ignored items</source>
        <translation>Show Git-ignored items</translation>
    </message>
    <message>
        <source>File open in separate window</source>
        <translation>File open in separate window</translation>
    </message>
    <message>
        <source>Bring Window Forward</source>
        <translation>Bring Window Forward</translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation>Ignored</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>Load More</source>
        <translation>Load More</translation>
    </message>
    <message>
        <source>The file has unsaved changes.</source>
        <translation>The file has unsaved changes.</translation>
    </message>
    <message>
        <source>Discard Draft</source>
        <translation>Discard Draft</translation>
    </message>
    <message>
        <source>Save and Continue</source>
        <translation>Save and Continue</translation>
    </message>
    <message>
        <source>Remote connection ended. Draft for %@ retained.</source>
        <translation>Remote connection ended. Draft for %@ retained.</translation>
    </message>
    <message>
        <source>The file is no longer editable. Your draft is still available.</source>
        <translation>The file is no longer editable. Your draft is still available.</translation>
    </message>
    <message>
        <source>Repository files are limited to 48 KiB of UTF-8 text.</source>
        <translation>Repository files are limited to 48 KiB of UTF-8 text.</translation>
    </message>
    <message>
        <source>The file or branch changed on disk. Your draft is still available.</source>
        <translation>The file or branch changed on disk. Your draft is still available.</translation>
    </message>
    <message>
        <source>Ignored files are available as file information only.</source>
        <translation>Ignored files are available as file information only.</translation>
    </message>
    <message>
        <source>This file exceeds the 48 KiB editor limit.</source>
        <translation>This file exceeds the 48 KiB editor limit.</translation>
    </message>
    <message>
        <source>Symbolic links cannot be opened in the file editor.</source>
        <translation>Symbolic links cannot be opened in the file editor.</translation>
    </message>
    <message>
        <source>Open this nested repository separately.</source>
        <translation>Open this nested repository separately.</translation>
    </message>
    <message>
        <source>Only UTF-8 text with consistent line endings can be edited.</source>
        <translation>Only UTF-8 text with consistent line endings can be edited.</translation>
    </message>
    <message>
        <source>This file cannot be opened in the editor.</source>
        <translation>This file cannot be opened in the editor.</translation>
    </message>
    <message>
        <source>Update Brimvale on both computers to edit repository files.</source>
        <translation>Update Brimvale on both computers to edit repository files.</translation>
    </message>
    <message>
        <source>Move Earlier</source>
        <translation>Move Earlier</translation>
    </message>
    <message>
        <source>Move Later</source>
        <translation>Move Later</translation>
    </message>
    <message>
        <source>Merge PDFs</source>
        <translation>Merge PDFs</translation>
    </message>
    <message>
        <source>Files are added in the order shown.</source>
        <translation>Files are added in the order shown.</translation>
    </message>
    <message>
        <source>Add PDFs…</source>
        <translation>Add PDFs…</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>Edit, annotate, sign, and organize PDFs.</source>
        <translation>Edit, annotate, sign, and organize PDFs.</translation>
    </message>
    <message>
        <source>Drop PDF files here</source>
        <translation>Drop PDF files here</translation>
    </message>
    <message>
        <source>Merge PDFs…</source>
        <translation>Merge PDFs…</translation>
    </message>
    <message>
        <source>The compressed PDF could not be written.</source>
        <translation>The compressed PDF could not be written.</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Balanced</translation>
    </message>
    <message>
        <source>Smaller File</source>
        <translation>Smaller File</translation>
    </message>
    <message>
        <source>This PDF is already compact at this quality.</source>
        <translation>This PDF is already compact at this quality.</translation>
    </message>
    <message>
        <source>Reduce File Size</source>
        <translation>Reduce File Size</translation>
    </message>
    <message>
        <source>Image quality</source>
        <translation>Image quality</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Compressed size</source>
        <translation>Compressed size</translation>
    </message>
    <message>
        <source>Save Copy…</source>
        <translation>Save Copy…</translation>
    </message>
    <message>
        <source>Compress PDF</source>
        <translation>Compress PDF</translation>
    </message>
    <message>
        <source>This PDF is signed. Saving a change invalidates its signatures.</source>
        <translation>This PDF is signed. Saving a change invalidates its signatures.</translation>
    </message>
    <message>
        <source>Change Anyway</source>
        <translation>Change Anyway</translation>
    </message>
    <message>
        <source>Other items</source>
        <translation>Other items</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Current folder</source>
        <translation>Current folder</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Move to Trash</translation>
    </message>
    <message>
        <source>Move selected items to Trash?</source>
        <translation>Move selected items to Trash?</translation>
    </message>
    <message>
        <source>Some items could not be moved to Trash</source>
        <translation>Some items could not be moved to Trash</translation>
    </message>
    <message>
        <source>Analyzed %@</source>
        <translation>Analyzed %@</translation>
    </message>
    <message>
        <source>Moving items to Trash…</source>
        <translation>Moving items to Trash…</translation>
    </message>
    <message>
        <source>No measured space in this folder</source>
        <translation>No measured space in this folder</translation>
    </message>
    <message>
        <source>Display %u</source>
        <translation>Display %u</translation>
    </message>
    <message>
        <source>macOS could not configure the displays (error %d).</source>
        <translation>The display server could not configure the displays (error %d).</translation>
    </message>
    <message>
        <source>The displays changed. Review the refreshed layout and try again.</source>
        <translation>The displays changed. Review the refreshed layout and try again.</translation>
    </message>
    <message>
        <source>macOS reported a different mirror layout. Review the current displays.</source>
        <translation>The display server reported a different mirror layout. Review the current displays.</translation>
    </message>
    <message>
        <source>Auto detect</source>
        <translation>Auto detect</translation>
    </message>
    <message>
        <source>Text, across languages.</source>
        <translation>Text, across languages.</translation>
    </message>
    <message>
        <source>Source language</source>
        <translation>Source language</translation>
    </message>
    <message>
        <source>Target language</source>
        <translation>Target language</translation>
    </message>
    <message>
        <source>Enter or paste text to translate…</source>
        <translation>Enter or paste text to translate…</translation>
    </message>
    <message>
        <source>⌘ Return</source>
        <translation>Ctrl+Return</translation>
    </message>
    <message>
        <source>Your translation appears here.</source>
        <translation>Your translation appears here.</translation>
    </message>
    <message>
        <source>Translating…</source>
        <translation>Translating…</translation>
    </message>
    <message>
        <source>Rizuv-Uvidirivi · Public demo</source>
        <translation>Rizuv-Uvidirivi · Public demo</translation>
    </message>
    <message>
        <source>Swap languages</source>
        <translation>Swap languages</translation>
    </message>
    <message>
        <source>Enter more text or choose a source language to swap.</source>
        <translation>Enter more text or choose a source language to swap.</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>Translate</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>The translation request failed. Check your connection and try again.</source>
        <translation>The translation request failed. Check your connection and try again.</translation>
    </message>
    <message>
        <source>The translation could not be copied. Please try again.</source>
        <translation>The translation could not be copied. Please try again.</translation>
    </message>
    <message>
        <source>Choose a supported source and target language.</source>
        <translation>Choose a supported source and target language.</translation>
    </message>
    <message>
        <source>The translation server is busy. Please wait a moment and try again.</source>
        <translation>The translation server is busy. Please wait a moment and try again.</translation>
    </message>
    <message>
        <source>The translation server is unavailable. Please try again later.</source>
        <translation>The translation server is unavailable. Please try again later.</translation>
    </message>
    <message>
        <source>The translation request was rejected. Please try again later.</source>
        <translation>The translation request was rejected. Please try again later.</translation>
    </message>
    <message>
        <source>The server did not return a translation. Please try again.</source>
        <translation>The server did not return a translation. Please try again.</translation>
    </message>
    <message>
        <source>The translation exceeded the response limit. Try translating a shorter passage.</source>
        <translation>The translation exceeded the response limit. Try translating a shorter passage.</translation>
    </message>
    <message>
        <source>The file couldn&apos;t be saved because a file with the same name already exists.</source>
        <translation>The file couldn&apos;t be saved because a file with the same name already exists.</translation>
    </message>
    <message>
        <source>Finish the current selection first.</source>
        <translation>Finish the current selection first.</translation>
    </message>
    <message>
        <source>No display is available for capture.</source>
        <translation>No display is available for capture.</translation>
    </message>
    <message>
        <source>Select a window</source>
        <translation>Select a window</translation>
    </message>
    <message>
        <source>Click to capture · Esc to cancel</source>
        <translation>Click to capture · Esc to cancel</translation>
    </message>
    <message>
        <source>Click a display to capture · Esc to cancel</source>
        <translation>Click a display to capture · Esc to cancel</translation>
    </message>
    <message>
        <source>Drag to select an area · Esc to cancel</source>
        <translation>Drag to select an area · Esc to cancel</translation>
    </message>
    <message>
        <source>Release to capture · Esc to cancel</source>
        <translation>Release to capture · Esc to cancel</translation>
    </message>
    <message>
        <source>Return to capture · Esc to cancel</source>
        <translation>Return to capture · Esc to cancel</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Virtual desktop</source>
        <translation>Virtual desktop</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>App Split</source>
        <translation>App Split</translation>
    </message>
    <message>
        <source>Could not prepare the video export.</source>
        <translation>Could not prepare the video export.</translation>
    </message>
    <message>
        <source>Video encoding failed.</source>
        <translation>Video encoding failed.</translation>
    </message>
    <message>
        <source>Audio encoding failed.</source>
        <translation>Audio encoding failed.</translation>
    </message>
    <message>
        <source>Could not configure an audio track.</source>
        <translation>Could not configure an audio track.</translation>
    </message>
    <message>
        <source>The microphone disconnected. Screen recording continues without microphone audio.</source>
        <translation>The microphone disconnected. Screen recording continues without microphone audio.</translation>
    </message>
    <message>
        <source>This computer can receive control, but sending its keyboard and mouse to the other computer is not available in this version.</source>
        <translation>This computer can receive control, but sending its keyboard and mouse to the other computer is not available in this version.</translation>
    </message>
    <message>
        <source>Could not authenticate the Bluetooth input channel.</source>
        <translation>Could not authenticate the input channel.</translation>
    </message>
    <message>
        <source>Couldn’t pair. Check the code and try again.</source>
        <translation>Couldn’t pair. Check the code and try again.</translation>
    </message>
    <message>
        <source>Bluetooth disconnected before the code could be checked. Try again.</source>
        <translation>The connection closed before the code could be checked. Try again.</translation>
    </message>
    <message>
        <source>The Bluetooth connection to the other Mac closed.</source>
        <translation>The connection to the other computer closed.</translation>
    </message>
    <message>
        <source>The other Mac sent an unexpected input message.</source>
        <translation>The other computer sent an unexpected input message.</translation>
    </message>
    <message>
        <source>The other Mac stopped responding.</source>
        <translation>The other computer stopped responding.</translation>
    </message>
    <message>
        <source>Bluetooth pairing timed out. Check both Macs and try again.</source>
        <translation>Pairing timed out. Check both computers and try again.</translation>
    </message>
    <message>
        <source>The connection fell behind. Control returned to this Mac.</source>
        <translation>The connection fell behind. Control returned to this computer.</translation>
    </message>
    <message>
        <source>Could not start Bluetooth sharing on this Mac.</source>
        <translation>Could not start input sharing on this computer.</translation>
    </message>
    <message>
        <source>The selected Mac is no longer available.</source>
        <translation>The selected computer is no longer available.</translation>
    </message>
    <message>
        <source>Could not connect over Bluetooth. Choose Receive Control on the other Mac and try again.</source>
        <translation>Could not connect. Choose Receive Control on the other computer and try again.</translation>
    </message>
    <message>
        <source>Nearby Mac</source>
        <translation>Nearby computer</translation>
    </message>
    <message>
        <source>left</source>
        <translation>left</translation>
    </message>
    <message>
        <source>right</source>
        <translation>right</translation>
    </message>
    <message>
        <source>top</source>
        <translation>top</translation>
    </message>
    <message>
        <source>bottom</source>
        <translation>bottom</translation>
    </message>
    <message>
        <source>Too many pairing attempts. Wait one minute and try again.</source>
        <translation>Too many pairing attempts. Wait one minute and try again.</translation>
    </message>
    <message>
        <source>On the other Mac, select this Mac and enter the 5-character code below.</source>
        <translation>On the other computer, select this computer and enter the 5-character code below.</translation>
    </message>
    <message>
        <source>Input sharing ended because a required permission was turned off.</source>
        <translation>Input sharing ended because a required permission was turned off.</translation>
    </message>
    <message>
        <source>Bluetooth access is restricted on this Mac.</source>
        <translation>Network access for input sharing is restricted on this computer.</translation>
    </message>
    <message>
        <source>Allow control access on this Mac to show its pairing code.</source>
        <translation>Allow control access on this computer to show its pairing code.</translation>
    </message>
    <message>
        <source>Allow Bluetooth in the macOS prompt to find or be found by the other Mac.</source>
        <translation>Allow network access to find or be found by the other computer.</translation>
    </message>
    <message>
        <source>Starting Bluetooth sharing…</source>
        <translation>Starting input sharing…</translation>
    </message>
    <message>
        <source>Couldn’t load the Bluetooth pairing code from Keychain.</source>
        <translation>Couldn’t load the pairing code from the keyring.</translation>
    </message>
    <message>
        <source>Looking for nearby Macs… Choose Receive Control on the other Mac.</source>
        <translation>Looking for nearby computers… Choose Receive Control on the other computer.</translation>
    </message>
    <message>
        <source>Input sharing ended because this Mac went to sleep or became inactive.</source>
        <translation>Input sharing ended because this computer went to sleep or became inactive.</translation>
    </message>
    <message>
        <source>Select a Mac that is waiting to receive control.</source>
        <translation>Select a computer that is waiting to receive control.</translation>
    </message>
    <message>
        <source>Enter the pairing code shown on the other Mac.</source>
        <translation>Enter the pairing code shown on the other computer.</translation>
    </message>
    <message>
        <source>This 10-character code is for an older version, which pairs without protecting the code against guessing. Pair with it only if the other computer cannot be updated.</source>
        <translation>This 10-character code is for an older version, which pairs without protecting the code against guessing. Pair with it only if the other computer cannot be updated.</translation>
    </message>
    <message>
        <source>Pairing with %@…</source>
        <translation>Pairing with %@…</translation>
    </message>
    <message>
        <source>Controller connected. Waiting for it to start sharing input.</source>
        <translation>Controller connected. Waiting for it to start sharing input.</translation>
    </message>
    <message>
        <source>Couldn’t save the new pairing code in Keychain.</source>
        <translation>Couldn’t save the new pairing code in the keyring.</translation>
    </message>
    <message>
        <source>Waiting for a display on the other Mac.</source>
        <translation>Waiting for a display on the other computer.</translation>
    </message>
    <message>
        <source>Move past the %@ edge of this Mac to control the other Mac, or use a screen shortcut.</source>
        <translation>Move past the %@ edge of this computer to control the other computer, or use a screen shortcut.</translation>
    </message>
    <message>
        <source>Accessibility access is needed to receive control.</source>
        <translation>Posting keyboard and pointer input is needed to receive control.</translation>
    </message>
    <message>
        <source>Receiving keyboard and pointer input. Disconnect to end sharing.</source>
        <translation>Receiving keyboard and pointer input. Disconnect to end sharing.</translation>
    </message>
    <message>
        <source>Control has returned to the other Mac. The connection is still open.</source>
        <translation>Control has returned to the other computer. The connection is still open.</translation>
    </message>
    <message>
        <source>Other Mac</source>
        <translation>Other computer</translation>
    </message>
    <message>
        <source>Brimvale needs permission to share input on this Mac.</source>
        <translation>Brimvale needs permission to share input on this computer.</translation>
    </message>
    <message>
        <source>Input sharing needs the local network to find the other computer. Check that this computer is connected, then try again.</source>
        <translation>Input sharing needs the local network to find the other computer. Check that this computer is connected, then try again.</translation>
    </message>
    <message>
        <source>Input sharing needs an X11 desktop with the XTest and XInput extensions to read and post keyboard and pointer input. Sign in to an X11 session, then try again.</source>
        <translation>Input sharing needs an X11 desktop with the XTest and XInput extensions to read and post keyboard and pointer input. Sign in to an X11 session, then try again.</translation>
    </message>
    <message>
        <source>Use this keyboard and mouse on the other Mac.</source>
        <translation>Use this keyboard and mouse on the other computer.</translation>
    </message>
    <message>
        <source>Receive Control</source>
        <translation>Receive Control</translation>
    </message>
    <message>
        <source>Let the other Mac control this one.</source>
        <translation>Let the other computer control this one.</translation>
    </message>
    <message>
        <source>Pairing code</source>
        <translation>Pairing code</translation>
    </message>
    <message>
        <source>Copy Code</source>
        <translation>Copy Code</translation>
    </message>
    <message>
        <source>Change Pairing Code</source>
        <translation>Change Pairing Code</translation>
    </message>
    <message>
        <source>Mac to control</source>
        <translation>Computer to control</translation>
    </message>
    <message>
        <source>Pair with Older Version</source>
        <translation>Pair with Older Version</translation>
    </message>
    <message>
        <source>Enable Edge Switching</source>
        <translation>Enable Edge Switching</translation>
    </message>
    <message>
        <source>Bluetooth permission needed</source>
        <translation>Network access needed</translation>
    </message>
    <message>
        <source>Pairing code unavailable</source>
        <translation>Pairing code unavailable</translation>
    </message>
    <message>
        <source>Control access needed</source>
        <translation>Control access needed</translation>
    </message>
    <message>
        <source>Waiting to pair</source>
        <translation>Waiting to pair</translation>
    </message>
    <message>
        <source>Searching for Macs</source>
        <translation>Searching for computers</translation>
    </message>
    <message>
        <source>Pairing…</source>
        <translation>Pairing…</translation>
    </message>
    <message>
        <source>Waiting for Macs…</source>
        <translation>Waiting for computers…</translation>
    </message>
    <message>
        <source>Choose a folder, not a file or link.</source>
        <translation>Choose a folder, not a file or link.</translation>
    </message>
    <message>
        <source>Added folders</source>
        <translation>Added folders</translation>
    </message>
    <message>
        <source>Add a folder to offer it beside the shared folders.</source>
        <translation>Add a folder to offer it beside the shared folders.</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Add Folder…</translation>
    </message>
    <message>
        <source>Add a folder</source>
        <translation>Add a folder</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Remove %1</translation>
    </message>
    <message>
        <source>Access unavailable. Add this folder again in Files.</source>
        <translation>Access unavailable. Add this folder again in Files.</translation>
    </message>
    <message>
        <source>External Display %@</source>
        <translation>External Display %@</translation>
    </message>
    <message>
        <source>The connection to %@ changed. Refresh the monitors and try again.</source>
        <translation>The connection to %@ changed. Refresh the monitors and try again.</translation>
    </message>
    <message>
        <source>Could not send an input command to %@. Check that the monitor and connection support DDC/CI.</source>
        <translation>Could not send an input command to %@. Check that the monitor and connection support DDC/CI.</translation>
    </message>
    <message>
        <source>%@ still reports input %@. Check its cable and input code.</source>
        <translation>%@ still reports input %@. Check its cable and input code.</translation>
    </message>
    <message>
        <source>No request headers were recorded.</source>
        <translation>No request headers were recorded.</translation>
    </message>
    <message>
        <source>No headers</source>
        <translation>No headers</translation>
    </message>
    <message>
        <source>The page could not be saved.</source>
        <translation>The page could not be saved.</translation>
    </message>
    <message>
        <source>Download as Torrent</source>
        <translation>Download as Torrent</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Archives</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Filter by name or extension, e.g. .pdf</source>
        <translation>Filter by name or extension, e.g. .pdf</translation>
    </message>
    <message>
        <source>Save Page HTML</source>
        <translation>Save Page HTML</translation>
    </message>
    <message>
        <source>Choose Files from Page</source>
        <translation>Choose Files from Page</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Select None</source>
        <translation>Select None</translation>
    </message>
    <message>
        <source>No downloadable files were found on this page. You can still save the page or try the video extractor.</source>
        <translation>No downloadable files were found on this page. You can still save the page or try the video extractor.</translation>
    </message>
    <message>
        <source>Use Video Extractor</source>
        <translation>Use Video Extractor</translation>
    </message>
    <message>
        <source>%d of %d selected</source>
        <translation>%d of %d selected</translation>
    </message>
    <message>
        <source>Download %d</source>
        <translation>Download %d</translation>
    </message>
    <message>
        <source>Add Torrent File…</source>
        <translation>Add Torrent File…</translation>
    </message>
    <message>
        <source>Torrent Files</source>
        <translation>Torrent Files</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Only .torrent files can be dropped here. Drop web links to download them.</source>
        <translation>Only .torrent files can be dropped here. Drop web links to download them.</translation>
    </message>
    <message>
        <source>cURL command</source>
        <translation>cURL command</translation>
    </message>
    <message>
        <source>Input change confirmed on %@.</source>
        <translation>Input change confirmed on %@.</translation>
    </message>
    <message>
        <source>Command sent. %@ has not confirmed the new input.</source>
        <translation>Command sent. %@ has not confirmed the new input.</translation>
    </message>
    <message>
        <source>Shortcut is already in use.</source>
        <translation>Shortcut is already in use.</translation>
    </message>
    <message>
        <source>Record shortcut</source>
        <translation>Record shortcut</translation>
    </message>
    <message>
        <source>Use a modifier key</source>
        <translation>Use a modifier key</translation>
    </message>
    <message>
        <source>Press shortcut…</source>
        <translation>Press shortcut…</translation>
    </message>
    <message>
        <source>Recording shortcut</source>
        <translation>Recording shortcut</translation>
    </message>
    <message>
        <source>The recorded window or display is no longer available. Saving the recording.</source>
        <translation>The recorded window or display is no longer available. Saving the recording.</translation>
    </message>
    <message>
        <source>Display Settings…</source>
        <translation>Display Settings…</translation>
    </message>
    <message>
        <source>Checking displays…</source>
        <translation>Checking displays…</translation>
    </message>
    <message>
        <source>Connect a second display</source>
        <translation>Connect a second display</translation>
    </message>
    <message>
        <source>Mirror from</source>
        <translation>Mirror from</translation>
    </message>
    <message>
        <source>Per-display mirroring</source>
        <translation>Per-display mirroring</translation>
    </message>
    <message>
        <source>Checking current input…</source>
        <translation>Checking current input…</translation>
    </message>
    <message>
        <source>No reachable external monitors.</source>
        <translation>No reachable external monitors.</translation>
    </message>
    <message>
        <source>Input switching unsupported</source>
        <translation>Input switching unsupported</translation>
    </message>
    <message>
        <source>Current input unavailable</source>
        <translation>Current input unavailable</translation>
    </message>
    <message>
        <source>Switch %@ to %@</source>
        <translation>Switch %@ to %@</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Custom…</translation>
    </message>
    <message>
        <source>Enter a custom input code for %@</source>
        <translation>Enter a custom input code for %@</translation>
    </message>
    <message>
        <source>Display Mirroring</source>
        <translation>Display Mirroring</translation>
    </message>
    <message>
        <source>Monitor Inputs</source>
        <translation>Monitor Inputs</translation>
    </message>
    <message>
        <source>%@ and %@</source>
        <translation>%@ and %@</translation>
    </message>
    <message>
        <source>%@, %@</source>
        <translation>%@, %@</translation>
    </message>
    <message>
        <source>%@, and %@</source>
        <translation>%@, and %@</translation>
    </message>
    <message>
        <source>Use separate desktops</source>
        <translation>Use separate desktops</translation>
    </message>
    <message>
        <source>Both show the desktop from %@</source>
        <translation>Both show the desktop from %@</translation>
    </message>
    <message>
        <source>Own desktop</source>
        <translation>Own desktop</translation>
    </message>
    <message>
        <source>Picture from %@</source>
        <translation>Picture from %@</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <translation>Display Mode</translation>
    </message>
    <message>
        <source>Extend</source>
        <translation>Extend</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>No online displays found.</source>
        <translation>No online displays found.</translation>
    </message>
    <message>
        <source>Connect a second display to set up mirroring.</source>
        <translation>Connect a second display to set up mirroring.</translation>
    </message>
    <message>
        <source>%@ each show a separate desktop.</source>
        <translation>%@ each show a separate desktop.</translation>
    </message>
    <message>
        <source>Picture source</source>
        <translation>Picture source</translation>
    </message>
    <message>
        <source>Mirrors to</source>
        <translation>Mirrors to</translation>
    </message>
    <message>
        <source>Screen content</source>
        <translation>Screen content</translation>
    </message>
    <message>
        <source>Screen content for %@</source>
        <translation>Screen content for %@</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Dual Displays</source>
        <translation>Dual Displays</translation>
    </message>
    <message>
        <source>Enter the monitor’s input code in decimal or hexadecimal, for example 27 or 0x1B.</source>
        <translation>Enter the monitor’s input code in decimal or hexadecimal, for example 27 or 0x1B.</translation>
    </message>
    <message>
        <source>Input code</source>
        <translation>Input code</translation>
    </message>
    <message>
        <source>Switch input</source>
        <translation>Switch input</translation>
    </message>
    <message>
        <source>This monitor reports that input switching is unsupported.</source>
        <translation>This monitor reports that input switching is unsupported.</translation>
    </message>
    <message>
        <source>Current input: %@</source>
        <translation>Current input: %@</translation>
    </message>
    <message>
        <source>3 seconds</source>
        <translation>3 seconds</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 seconds</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Image format</source>
        <translation>Image format</translation>
    </message>
    <message>
        <source>Include mouse pointer</source>
        <translation>Include mouse pointer</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>1080p</source>
        <translation>1080p</translation>
    </message>
    <message>
        <source>Original Size</source>
        <translation>Original Size</translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation>Countdown</translation>
    </message>
    <message>
        <source>Show mouse pointer</source>
        <translation>Show mouse pointer</translation>
    </message>
    <message>
        <source>Record system audio</source>
        <translation>Record system audio</translation>
    </message>
    <message>
        <source>Record microphone</source>
        <translation>Record microphone</translation>
    </message>
    <message>
        <source>Close preview</source>
        <translation>Close preview</translation>
    </message>
    <message>
        <source>Open recording</source>
        <translation>Open recording</translation>
    </message>
    <message>
        <source>Open screenshot</source>
        <translation>Open screenshot</translation>
    </message>
    <message>
        <source>System Default</source>
        <translation>System Default</translation>
    </message>
    <message>
        <source>Device unavailable</source>
        <translation>Device unavailable</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Recent recordings</source>
        <translation>Recent recordings</translation>
    </message>
    <message>
        <source>View all</source>
        <translation>View all</translation>
    </message>
    <message>
        <source>No screenshots yet</source>
        <translation>No screenshots yet</translation>
    </message>
    <message>
        <source>No recordings yet</source>
        <translation>No recordings yet</translation>
    </message>
    <message>
        <source>Remove missing record</source>
        <translation>Remove missing record</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>Stop Recording</translation>
    </message>
    <message>
        <source>Discard Recording</source>
        <translation>Discard Recording</translation>
    </message>
    <message>
        <source>Resume Recording</source>
        <translation>Resume Recording</translation>
    </message>
    <message>
        <source>Pause Recording</source>
        <translation>Pause Recording</translation>
    </message>
    <message>
        <source>Discard this recording?</source>
        <translation>Discard this recording?</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Entire Display</source>
        <translation>Entire Display</translation>
    </message>
    <message>
        <source>%lld × %lld</source>
        <translation>%lld × %lld</translation>
    </message>
    <message>
        <source>Confirm capture settings before recording.</source>
        <translation>Confirm capture settings before recording.</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Start Recording</translation>
    </message>
    <message>
        <source>Capture Area</source>
        <translation>Capture Area</translation>
    </message>
    <message>
        <source>Capture Display</source>
        <translation>Capture Display</translation>
    </message>
    <message>
        <source>Start / Stop Recording</source>
        <translation>Start / Stop Recording</translation>
    </message>
    <message>
        <source>Capture Window</source>
        <translation>Capture Window</translation>
    </message>
    <message>
        <source>Pause / Resume Recording</source>
        <translation>Pause / Resume Recording</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Storage</translation>
    </message>
    <message>
        <source>Capture options</source>
        <translation>Capture options</translation>
    </message>
    <message>
        <source>Recording options</source>
        <translation>Recording options</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>All Brimvale accounts on this computer share this folder. Choosing another folder leaves existing files in place.</source>
        <translation>All Brimvale accounts on this computer share this folder. Choosing another folder leaves existing files in place.</translation>
    </message>
    <message>
        <source>Global shortcuts</source>
        <translation>Global shortcuts</translation>
    </message>
    <message>
        <source>Restore default shortcut</source>
        <translation>Restore default shortcut</translation>
    </message>
    <message>
        <source>Click a shortcut, then press a key with Control, Option, or Command. Press Escape to cancel.</source>
        <translation>Click a shortcut, then press a key with Ctrl, Alt or Super. Press Escape to cancel.</translation>
    </message>
    <message>
        <source>Shortcut conflicts</source>
        <translation>Shortcut conflicts</translation>
    </message>
    <message>
        <source>Enable DDC/CI on the external monitor to switch its video input.</source>
        <translation>Enable DDC/CI on the external monitor to switch its video input.</translation>
    </message>
    <message>
        <source>The desktop did not share the screen.</source>
        <translation>The desktop did not share the screen.</translation>
    </message>
    <message>
        <source>The desktop could not share the screen.</source>
        <translation>The desktop could not share the screen.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Stroke Width</source>
        <translation>Stroke Width</translation>
    </message>
    <message>
        <source>Stroke Style</source>
        <translation>Stroke Style</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Duplicate (⌘D)</source>
        <translation>Duplicate (Ctrl+D)</translation>
    </message>
    <message>
        <source>Restore Original</source>
        <translation>Restore Original</translation>
    </message>
    <message>
        <source>Annotate Screenshot</source>
        <translation>Annotate Screenshot</translation>
    </message>
    <message>
        <source>The image could not be exported. Try again.</source>
        <translation>The image could not be exported. Try again.</translation>
    </message>
    <message>
        <source>Could Not Save Screenshot</source>
        <translation>Could Not Save Screenshot</translation>
    </message>
    <message>
        <source>Drag the edges to crop; drag inside to move.</source>
        <translation>Drag the edges to crop; drag inside to move.</translation>
    </message>
    <message>
        <source>Pinch to zoom</source>
        <translation>Pinch or Ctrl+scroll to zoom</translation>
    </message>
    <message>
        <source>Reset Crop</source>
        <translation>Reset Crop</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Copy Image</translation>
    </message>
    <message>
        <source>Copy the edited image to the clipboard</source>
        <translation>Copy the edited image to the clipboard</translation>
    </message>
    <message>
        <source>Save Copy</source>
        <translation>Save Copy</translation>
    </message>
    <message>
        <source>%lld × %lld px</source>
        <translation>%lld × %lld px</translation>
    </message>
    <message>
        <source>Edit Text</source>
        <translation>Edit Text</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Add Text</translation>
    </message>
    <message>
        <source>Enter text</source>
        <translation>Enter text</translation>
    </message>
    <message>
        <source>The page could not be opened.</source>
        <translation>The page could not be opened.</translation>
    </message>
    <message>
        <source>Click an editable text run. Scanned images and outlined letters contain no editable text.</source>
        <translation>Click an editable text run. Scanned images and outlined letters contain no editable text.</translation>
    </message>
    <message>
        <source>The text could not be replaced.</source>
        <translation>The text could not be replaced.</translation>
    </message>
    <message>
        <source>Signature Pad</source>
        <translation>Signature Pad</translation>
    </message>
    <message>
        <source>Draw your signature with the mouse or trackpad.</source>
        <translation>Draw your signature with the mouse or touchpad.</translation>
    </message>
    <message>
        <source>Use Signature</source>
        <translation>Use Signature</translation>
    </message>
    <message>
        <source>Delete Annotation</source>
        <translation>Delete Annotation</translation>
    </message>
    <message>
        <source>Could not write the environment file: %@</source>
        <translation>Could not write the environment file: %@</translation>
    </message>
    <message>
        <source>Names that start with “-” are refused.</source>
        <translation>Names that start with “-” are refused.</translation>
    </message>
    <message>
        <source>Could not check the container system.</source>
        <translation>Could not check the container system.</translation>
    </message>
    <message>
        <source>The container command failed.</source>
        <translation>The container command failed.</translation>
    </message>
    <message>
        <source>Could not read the container list.</source>
        <translation>Could not read the container list.</translation>
    </message>
    <message>
        <source>Could not read the image list.</source>
        <translation>Could not read the image list.</translation>
    </message>
    <message>
        <source>Could not start the container system.</source>
        <translation>Could not start the container system.</translation>
    </message>
    <message>
        <source>Could not stop the container system.</source>
        <translation>Could not stop the container system.</translation>
    </message>
    <message>
        <source>Could not start the container.</source>
        <translation>Could not start the container.</translation>
    </message>
    <message>
        <source>Could not stop the container.</source>
        <translation>Could not stop the container.</translation>
    </message>
    <message>
        <source>Could not delete the container.</source>
        <translation>Could not delete the container.</translation>
    </message>
    <message>
        <source>Could not remove stopped containers.</source>
        <translation>Could not remove stopped containers.</translation>
    </message>
    <message>
        <source>Could not delete the image.</source>
        <translation>Could not delete the image.</translation>
    </message>
    <message>
        <source>Could not restart the container.</source>
        <translation>Could not restart the container.</translation>
    </message>
    <message>
        <source>It was deleted when it stopped because it was started with “Delete the container when it stops”.</source>
        <translation>It was deleted when it stopped because it was started with “Delete the container when it stops”.</translation>
    </message>
    <message>
        <source>Could not pull the image.</source>
        <translation>Could not pull the image.</translation>
    </message>
    <message>
        <source>Pulled %@.</source>
        <translation>Pulled %@.</translation>
    </message>
    <message>
        <source>Started %@.</source>
        <translation>Started %@.</translation>
    </message>
    <message>
        <source>Container started.</source>
        <translation>Container started.</translation>
    </message>
    <message>
        <source>Enter an image to run.</source>
        <translation>Enter an image to run.</translation>
    </message>
    <message>
        <source>Image names use lowercase letters, digits and separators, with an optional :tag or @digest.</source>
        <translation>Image names use lowercase letters, digits and separators, with an optional :tag or @digest.</translation>
    </message>
    <message>
        <source>Names use letters, digits, periods, underscores and hyphens, start with a letter or digit, and are at most 63 characters.</source>
        <translation>Names use letters, digits, periods, underscores and hyphens, start with a letter or digit, and are at most 63 characters.</translation>
    </message>
    <message>
        <source>A container with this name already exists.</source>
        <translation>A container with this name already exists.</translation>
    </message>
    <message>
        <source>Publish ports as host:container, such as 8080:80 or 127.0.0.1:5432:5432/tcp.</source>
        <translation>Publish ports as host:container, such as 8080:80 or 127.0.0.1:5432:5432/tcp.</translation>
    </message>
    <message>
        <source>Set variables as NAME=value.</source>
        <translation>Set variables as NAME=value.</translation>
    </message>
    <message>
        <source>Mount folders as host-folder:/container-path, such as ~/Projects/app:/app.</source>
        <translation>Mount folders as host-folder:/container-path, such as ~/Projects/app:/app.</translation>
    </message>
    <message>
        <source>CPUs must be a whole number of at least 1.</source>
        <translation>CPUs must be a whole number of at least 1.</translation>
    </message>
    <message>
        <source>Memory is a number with an optional K, M, G or T suffix, such as 512M or 2G.</source>
        <translation>Memory is a number with an optional K, M, G or T suffix, such as 512M or 2G.</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>Stopping</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Containers</translation>
    </message>
    <message>
        <source>containers.section.containers</source>
        <translation>Containers</translation>
    </message>
    <message>
        <source>containers.section.images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Loading containers…</source>
        <translation>Loading containers…</translation>
    </message>
    <message>
        <source>Loading images…</source>
        <translation>Loading images…</translation>
    </message>
    <message>
        <source>Could not load containers</source>
        <translation>Could not load containers</translation>
    </message>
    <message>
        <source>Could not load images</source>
        <translation>Could not load images</translation>
    </message>
    <message>
        <source>Refresh to try again.</source>
        <translation>Refresh to try again.</translation>
    </message>
    <message>
        <source>No containers yet</source>
        <translation>No containers yet</translation>
    </message>
    <message>
        <source>No matching containers</source>
        <translation>No matching containers</translation>
    </message>
    <message>
        <source>Run a container from an image. Missing images are pulled first.</source>
        <translation>Run a container from an image. Missing images are pulled first.</translation>
    </message>
    <message>
        <source>No images yet</source>
        <translation>No images yet</translation>
    </message>
    <message>
        <source>No matching images</source>
        <translation>No matching images</translation>
    </message>
    <message>
        <source>Pull an image such as nginx:latest or alpine to get started.</source>
        <translation>Pull an image such as nginx:latest or alpine to get started.</translation>
    </message>
    <message>
        <source>Stop System</source>
        <translation>Stop System</translation>
    </message>
    <message>
        <source>Stop and Delete</source>
        <translation>Stop and Delete</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Volumes</source>
        <translation>Volumes</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>nginx:latest</source>
        <translation>nginx:latest</translation>
    </message>
    <message>
        <source>Optional; a name is generated</source>
        <translation>Optional; a name is generated</translation>
    </message>
    <message>
        <source>Optional; the image&apos;s default command</source>
        <translation>Optional; the image&apos;s default command</translation>
    </message>
    <message>
        <source>CPUs</source>
        <translation>CPUs</translation>
    </message>
    <message>
        <source>Memory, such as 2G</source>
        <translation>Memory, such as 2G</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Logs</translation>
    </message>
    <message>
        <source>Copy Logs</source>
        <translation>Copy Logs</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Run Container</source>
        <translation>Run Container</translation>
    </message>
    <message>
        <source>Run Container…</source>
        <translation>Run Container…</translation>
    </message>
    <message>
        <source>Could not run the container tool: %@</source>
        <translation>Could not run the container tool: %@</translation>
    </message>
    <message>
        <source>The container tool did not answer in time.</source>
        <translation>The container tool did not answer in time.</translation>
    </message>
    <message>
        <source>Container ID</source>
        <translation>Container ID</translation>
    </message>
    <message>
        <source>Working directory</source>
        <translation>Working directory</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>When stopped</source>
        <translation>When stopped</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>Mounts</source>
        <translation>Mounts</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Search containers</source>
        <translation>Search containers</translation>
    </message>
    <message>
        <source>Image to pull, such as nginx:latest</source>
        <translation>Image to pull, such as nginx:latest</translation>
    </message>
    <message>
        <source>Search images</source>
        <translation>Search images</translation>
    </message>
    <message>
        <source>Remove Stopped (%d)</source>
        <translation>Remove Stopped (%d)</translation>
    </message>
    <message>
        <source>Pulling %@</source>
        <translation>Pulling %@</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>Boot log</source>
        <translation>Boot log</translation>
    </message>
    <message>
        <source>Last %d lines</source>
        <translation>Last %d lines</translation>
    </message>
    <message>
        <source>Following</source>
        <translation>Following</translation>
    </message>
    <message>
        <source>Waiting for output…</source>
        <translation>Waiting for output…</translation>
    </message>
    <message>
        <source>No output.</source>
        <translation>No output.</translation>
    </message>
    <message>
        <source>Container logs</source>
        <translation>Container logs</translation>
    </message>
    <message>
        <source>Run and manage Linux containers with Apple&apos;s container tool.</source>
        <translation>Run and manage Linux containers with Podman.</translation>
    </message>
    <message>
        <source>Delete container %@?</source>
        <translation>Delete container %@?</translation>
    </message>
    <message>
        <source>The container is running and will be stopped first. This can&apos;t be undone.</source>
        <translation>The container is running and will be stopped first. This can&apos;t be undone.</translation>
    </message>
    <message>
        <source>This can&apos;t be undone.</source>
        <translation>This can&apos;t be undone.</translation>
    </message>
    <message>
        <source>Delete image %@?</source>
        <translation>Delete image %@?</translation>
    </message>
    <message>
        <source>Containers that use this image must be deleted first. This can&apos;t be undone.</source>
        <translation>Containers that use this image must be deleted first. This can&apos;t be undone.</translation>
    </message>
    <message>
        <source>Remove stopped containers?</source>
        <translation>Remove stopped containers?</translation>
    </message>
    <message>
        <source>Stopped containers to delete: %d. This can&apos;t be undone.</source>
        <translation>Stopped containers to delete: %d. This can&apos;t be undone.</translation>
    </message>
    <message>
        <source>Stop the container system?</source>
        <translation>Stop the container system?</translation>
    </message>
    <message>
        <source>Running containers will be stopped: %d.</source>
        <translation>Running containers will be stopped: %d.</translation>
    </message>
    <message>
        <source>Any running containers will be stopped.</source>
        <translation>Any running containers will be stopped.</translation>
    </message>
    <message>
        <source>Stop and delete %@?</source>
        <translation>Stop and delete %@?</translation>
    </message>
    <message>
        <source>It was started with “Delete the container when it stops”, so stopping it also deletes it and its files. This can&apos;t be undone.</source>
        <translation>It was started with “Delete the container when it stops”, so stopping it also deletes it and its files. This can&apos;t be undone.</translation>
    </message>
    <message>
        <source>Restart %@?</source>
        <translation>Restart %@?</translation>
    </message>
    <message>
        <source>Brimvale couldn&apos;t check whether this container is deleted when it stops. If it was started with “Delete the container when it stops”, restarting deletes it and its files.</source>
        <translation>Brimvale couldn&apos;t check whether this container is deleted when it stops. If it was started with “Delete the container when it stops”, restarting deletes it and its files.</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Working</translation>
    </message>
    <message>
        <source>Deleted when stopped</source>
        <translation>Deleted when stopped</translation>
    </message>
    <message>
        <source>CPU %@</source>
        <translation>CPU %@</translation>
    </message>
    <message>
        <source>Created %@</source>
        <translation>Created %@</translation>
    </message>
    <message>
        <source>Show Logs</source>
        <translation>Show Logs</translation>
    </message>
    <message>
        <source>Open %@</source>
        <translation>Open %@</translation>
    </message>
    <message>
        <source>Copy Container ID</source>
        <translation>Copy Container ID</translation>
    </message>
    <message>
        <source>Copy Shell Command</source>
        <translation>Copy Shell Command</translation>
    </message>
    <message>
        <source>Run Another from This Image…</source>
        <translation>Run Another from This Image…</translation>
    </message>
    <message>
        <source>Copy Image Name</source>
        <translation>Copy Image Name</translation>
    </message>
    <message>
        <source>Copy Digest</source>
        <translation>Copy Digest</translation>
    </message>
    <message>
        <source>One entry per line.</source>
        <translation>One entry per line.</translation>
    </message>
    <message>
        <source>Local Images</source>
        <translation>Local Images</translation>
    </message>
    <message>
        <source>Delete the container when it stops</source>
        <translation>Delete the container when it stops</translation>
    </message>
    <message>
        <source>One entry per line. Images that are not on this Mac are pulled first.</source>
        <translation>One entry per line. Images that are not on this computer are pulled first.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Could not run the container.</source>
        <translation>Could not run the container.</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Not Installed</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>Checking for Apple container…</source>
        <translation>Checking for Podman…</translation>
    </message>
    <message>
        <source>Apple container is not installed</source>
        <translation>Podman is not installed</translation>
    </message>
    <message>
        <source>Container Manager uses Apple&apos;s open-source container tool, which runs each Linux container in its own lightweight virtual machine. Install it with Homebrew or Apple&apos;s signed installer, then check again.</source>
        <translation>Container Manager uses Podman, which runs Linux containers without a background service. Install it with the package manager, then check again.</translation>
    </message>
    <message>
        <source>brew install container</source>
        <translation>sudo apt install podman</translation>
    </message>
    <message>
        <source>Download Installer…</source>
        <translation>Installation Guide…</translation>
    </message>
    <message>
        <source>The container system is not running</source>
        <translation>The container system is not running</translation>
    </message>
    <message>
        <source>Start it to see, run and manage containers. The first start downloads Apple&apos;s default Linux kernel.</source>
        <translation>Start it to see, run and manage containers.</translation>
    </message>
    <message>
        <source>Start Container System</source>
        <translation>Start Container System</translation>
    </message>
    <message>
        <source>containers.system.starting</source>
        <translation>Starting…</translation>
    </message>
    <message>
        <source>Allow Brimvale in Input Monitoring and Accessibility, then try again.</source>
        <translation>Brimvale can read the keyboard and pointer only on an X11 desktop with the XInput and XFixes extensions. Sign in to an X11 session, then try again.</translation>
    </message>
    <message>
        <source>Control returned to this Mac because macOS paused input capture.</source>
        <translation>Control returned to this computer because the desktop stopped delivering input.</translation>
    </message>
    <message>
        <source>Close the local password field or turn off Secure Keyboard Entry, then try the shortcut again.</source>
        <translation>Another program holds the keyboard (a password prompt or a screen lock). Close it, then try the shortcut again.</translation>
    </message>
    <message>
        <source>Waiting for this Mac’s display layout.</source>
        <translation>Waiting for this computer’s display layout.</translation>
    </message>
    <message>
        <source>The selected display is unavailable on the other Mac.</source>
        <translation>The selected display is unavailable on the other computer.</translation>
    </message>
    <message>
        <source>This Mac · Main display</source>
        <translation>This computer · Main display</translation>
    </message>
    <message>
        <source>Other Mac · Main display</source>
        <translation>Other computer · Main display</translation>
    </message>
    <message>
        <source>Other Mac · Display %d</source>
        <translation>Other computer · Display %d</translation>
    </message>
    <message>
        <source>This Mac does not support Bluetooth LE sharing.</source>
        <translation>This computer does not support Bluetooth LE sharing.</translation>
    </message>
    <message>
        <source>Turn on Bluetooth on both Macs, then try again.</source>
        <translation>Turn on Bluetooth on both computers, then try again.</translation>
    </message>
    <message>
        <source>Could not verify the Bluetooth connection. Accept any macOS Bluetooth pairing prompt on both Macs and try again.</source>
        <translation>Could not verify the Bluetooth connection. Accept any Bluetooth pairing prompt on both computers and try again.</translation>
    </message>
    <message>
        <source>The other Mac is no longer sharing over Bluetooth.</source>
        <translation>The other computer is no longer sharing over Bluetooth.</translation>
    </message>
    <message>
        <source>Could not open the Bluetooth input channel. Update Brimvale on both Macs and try again.</source>
        <translation>Could not open the Bluetooth input channel. Update Brimvale on both computers and try again.</translation>
    </message>
    <message>
        <source>Main display</source>
        <translation>Main display</translation>
    </message>
    <message>
        <source>Pointer here</source>
        <translation>Pointer here</translation>
    </message>
    <message>
        <source>Press shortcut… Esc to cancel</source>
        <translation>Press shortcut… Esc to cancel</translation>
    </message>
    <message>
        <source>Use modifiers or an F-key</source>
        <translation>Use modifiers or an F-key</translation>
    </message>
    <message>
        <source>Already used for another display</source>
        <translation>Already used for another display</translation>
    </message>
    <message>
        <source>Switching Settings</source>
        <translation>Switching Settings</translation>
    </message>
    <message>
        <source>Other Mac position</source>
        <translation>Other computer position</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>Above</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>Below</translation>
    </message>
    <message>
        <source>%@ (offline)</source>
        <translation>%@ (offline)</translation>
    </message>
    <message>
        <source>Set shortcut…</source>
        <translation>Set shortcut…</translation>
    </message>
    <message>
        <source>Click to record a shortcut for this screen center.</source>
        <translation>Click to record a shortcut that moves the pointer to the centre of this screen.</translation>
    </message>
    <message>
        <source>Record shortcut for %@</source>
        <translation>Record shortcut for %@</translation>
    </message>
    <message>
        <source>The document changed. Select the text again.</source>
        <translation>The document changed. Select the text again.</translation>
    </message>
    <message>
        <source>This text is part of a clipping path. Choose characters supported by its original font.</source>
        <translation>This text is part of a clipping path. Choose characters supported by its original font.</translation>
    </message>
    <message>
        <source>Microphone unavailable</source>
        <translation>Microphone unavailable</translation>
    </message>
    <message>
        <source>Allow microphone access or continue recording without a microphone.</source>
        <translation>Allow microphone access or continue recording without a microphone.</translation>
    </message>
    <message>
        <source>Continue Without Microphone</source>
        <translation>Continue Without Microphone</translation>
    </message>
    <message>
        <source>The recording is kept in recovery storage. Use Save As to choose another folder.</source>
        <translation>The recording is kept in recovery storage. Use Save As to choose another folder.</translation>
    </message>
    <message>
        <source>Open capture</source>
        <translation>Open capture</translation>
    </message>
    <message>
        <source>Copy capture</source>
        <translation>Copy capture</translation>
    </message>
    <message>
        <source>Annotate capture</source>
        <translation>Annotate capture</translation>
    </message>
    <message>
        <source>Capture actions</source>
        <translation>Capture actions</translation>
    </message>
    <message>
        <source>File unavailable</source>
        <translation>File unavailable</translation>
    </message>
    <message>
        <source>Recent captures</source>
        <translation>Recent captures</translation>
    </message>
    <message>
        <source>Your saved captures will appear here.</source>
        <translation>Your saved captures will appear here.</translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>Show more</translation>
    </message>
    <message>
        <source>Notes, documents, spreadsheets, presentations, PDFs, mind maps and whiteboards.</source>
        <translation>Notes, documents, spreadsheets, presentations, PDFs, mind maps and whiteboards.</translation>
    </message>
    <message>
        <source>Search utilities</source>
        <translation>Search utilities</translation>
    </message>
    <message>
        <source>Search Office</source>
        <translation>Search Office</translation>
    </message>
    <message>
        <source>Office tools run on this Mac.</source>
        <translation>Office tools run on this computer.</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>No Results for “%1”</translation>
    </message>
    <message>
        <source>Dismiss message</source>
        <translation>Dismiss message</translation>
    </message>
    <message>
        <source>Edit and export Word documents (.docx).</source>
        <translation>Edit and export Word documents (.docx).</translation>
    </message>
    <message>
        <source>Edit and export Excel workbooks (.xlsx).</source>
        <translation>Edit and export Excel workbooks (.xlsx).</translation>
    </message>
    <message>
        <source>Edit and export PowerPoint presentations (.pptx).</source>
        <translation>Edit and export PowerPoint presentations (.pptx).</translation>
    </message>
    <message>
        <source>Brainstorm and organize ideas. Opens and exports XMind, FreeMind, OPML and Markdown.</source>
        <translation>Brainstorm and organize ideas. Opens and exports XMind, FreeMind, OPML and Markdown.</translation>
    </message>
    <message>
        <source>Sketch, diagram and arrange images on an infinite canvas.</source>
        <translation>Sketch, diagram and arrange images on an infinite canvas.</translation>
    </message>
    <message>
        <source>Write and organize Markdown notes on this computer.</source>
        <translation>Write and organize Markdown notes on this computer.</translation>
    </message>
    <message>
        <source>Capture a region, window, or entire screen.</source>
        <translation>Capture a region, window, or entire screen.</translation>
    </message>
    <message>
        <source>Record your screen with audio.</source>
        <translation>Record your screen with audio.</translation>
    </message>
    <message>
        <source>Set up display mirroring and switch monitor inputs.</source>
        <translation>Set up display mirroring and switch monitor inputs.</translation>
    </message>
    <message>
        <source>Share a keyboard and mouse between two Macs over Bluetooth.</source>
        <translation>Share a keyboard and mouse between two computers over Bluetooth.</translation>
    </message>
    <message>
        <source>Translate text between languages.</source>
        <translation>Translate text between languages.</translation>
    </message>
    <message>
        <source>Compress files and extract archives on this Mac.</source>
        <translation>Compress files and extract archives on this computer.</translation>
    </message>
    <message>
        <source>Send and inspect HTTP, GraphQL, gRPC and WebSocket requests.</source>
        <translation>Send and inspect HTTP, GraphQL, gRPC and WebSocket requests.</translation>
    </message>
    <message>
        <source>Scan disk usage and review files by category.</source>
        <translation>Scan disk usage and review files by category.</translation>
    </message>
    <message>
        <source>Microphone device</source>
        <translation>Microphone device</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>3 s</source>
        <translation>3 s</translation>
    </message>
    <message>
        <source>5 s</source>
        <translation>5 s</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>Native</translation>
    </message>
    <message>
        <source>Record area</source>
        <translation>Record area</translation>
    </message>
    <message>
        <source>Drag to select</source>
        <translation>Drag to select</translation>
    </message>
    <message>
        <source>Record window</source>
        <translation>Record window</translation>
    </message>
    <message>
        <source>Click a window</source>
        <translation>Click a window</translation>
    </message>
    <message>
        <source>Record display</source>
        <translation>Record display</translation>
    </message>
    <message>
        <source>Recording time</source>
        <translation>Recording time</translation>
    </message>
    <message>
        <source>Recording actions</source>
        <translation>Recording actions</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Choose a recording type.</source>
        <translation>Choose a recording type.</translation>
    </message>
    <message>
        <source>Starting in </source>
        <translation>Starting in </translation>
    </message>
    <message>
        <source>Saving recording…</source>
        <translation>Saving recording…</translation>
    </message>
    <message>
        <source>Preparing recording…</source>
        <translation>Preparing recording…</translation>
    </message>
    <message>
        <source>Preparing capture…</source>
        <translation>Preparing capture…</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Stop &amp; Save</source>
        <translation>Stop &amp; Save</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>Pointer</translation>
    </message>
    <message>
        <source>Capture area</source>
        <translation>Capture area</translation>
    </message>
    <message>
        <source>Capture window</source>
        <translation>Capture window</translation>
    </message>
    <message>
        <source>Capture display</source>
        <translation>Capture display</translation>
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
        <translation>Choose a capture type.</translation>
    </message>
    <message>
        <source>Saves automatically and copies to clipboard.</source>
        <translation>Saves automatically and copies to clipboard.</translation>
    </message>
    <message>
        <source>Privacy Screen is on. The Mac’s displays are covered.</source>
        <translation>Privacy Screen is on. The remote computer’s displays are covered.</translation>
    </message>
    <message>
        <source>macOS could not create a virtual display at this size. Choose another resolution.</source>
        <translation>The display server could not create a virtual display at this size. Choose another resolution.</translation>
    </message>
    <message>
        <source>Could not read the window list. Grant Screen Recording on the Mac and refresh.</source>
        <translation>Could not read the window list. Check that a window manager runs on the remote computer’s desktop, then refresh.</translation>
    </message>
    <message>
        <source>Exit fullscreen for this window on the Mac before starting control.</source>
        <translation>Exit fullscreen for this window on the remote computer before starting control.</translation>
    </message>
    <message>
        <source>Choose an app or window</source>
        <translation>Choose an app or window</translation>
    </message>
    <message>
        <source>macOS display configuration took too long. Virtual display setup stopped. Try again later.</source>
        <translation>The display server took too long to configure the displays. Virtual display setup stopped. Try again later.</translation>
    </message>
    <message>
        <source>macOS is still removing previous virtual screens. Wait a moment before trying again.</source>
        <translation>The display server is still removing previous virtual screens. Wait a moment before trying again.</translation>
    </message>
    <message>
        <source>Choose a supported image no larger than 3 MB.</source>
        <translation>Choose a supported image no larger than 3 MB.</translation>
    </message>
    <message>
        <source>Too many feedback submissions. Please try again later.</source>
        <translation>Too many feedback submissions. Please try again later.</translation>
    </message>
    <message>
        <source>We couldn’t confirm whether your feedback was submitted.</source>
        <translation>We couldn’t confirm whether your feedback was submitted.</translation>
    </message>
    <message>
        <source>Could not rename this device. Please try again.</source>
        <translation>Could not rename this device. Please try again.</translation>
    </message>
    <message>
        <source>Open Brimvale</source>
        <translation>Open Brimvale</translation>
    </message>
    <message>
        <source>Retry Keep awake</source>
        <translation>Retry Keep awake</translation>
    </message>
    <message>
        <source>Open remote window</source>
        <translation>Open remote window</translation>
    </message>
    <message>
        <source>Open connected computer</source>
        <translation>Open connected computer</translation>
    </message>
    <message>
        <source>Disconnect remote computer</source>
        <translation>Disconnect remote computer</translation>
    </message>
    <message>
        <source>Quit Brimvale</source>
        <translation>Quit Brimvale</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Close Window</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Files…</source>
        <translation>Files…</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>This system does not let the container runtime set the container&apos;s resource limits. Add default_ulimits = [] under [containers] in containers.conf.</source>
        <translation>This system does not let the container runtime set the container&apos;s resource limits. Add default_ulimits = [] under [containers] in containers.conf.</translation>
    </message>
    <message>
        <source>The container runtime cannot use control groups on this system. Set cgroup_manager = &quot;cgroupfs&quot; under [engine] in containers.conf, and leave CPUs and memory empty.</source>
        <translation>The container runtime cannot use control groups on this system. Set cgroup_manager = &quot;cgroupfs&quot; under [engine] in containers.conf, and leave CPUs and memory empty.</translation>
    </message>
    <message>
        <source>Podman&apos;s storage does not work on this system. Set driver = &quot;vfs&quot; under [storage] in storage.conf, then run podman system reset, which removes images and containers.</source>
        <translation>Podman&apos;s storage does not work on this system. Set driver = &quot;vfs&quot; under [storage] in storage.conf, then run podman system reset, which removes images and containers.</translation>
    </message>
    <message>
        <source>The disk is no longer connected.</source>
        <translation>The disk is no longer connected.</translation>
    </message>
    <message>
        <source>Built-in Display (%@)</source>
        <translation>Built-in Display (%@)</translation>
    </message>
    <message>
        <source>HDMI Display (%@)</source>
        <translation>HDMI Display (%@)</translation>
    </message>
    <message>
        <source>DisplayPort Display (%@)</source>
        <translation>DisplayPort Display (%@)</translation>
    </message>
    <message>
        <source>DVI Display (%@)</source>
        <translation>DVI Display (%@)</translation>
    </message>
    <message>
        <source>VGA Display (%@)</source>
        <translation>VGA Display (%@)</translation>
    </message>
    <message>
        <source>Virtual Display (%@)</source>
        <translation>Virtual Display (%@)</translation>
    </message>
    <message>
        <source>Display Output (%@)</source>
        <translation>Display (%@)</translation>
    </message>
    <message>
        <source>The i2c-dev kernel module is not loaded. Load it with “sudo modprobe i2c-dev”, then refresh.</source>
        <translation>The i2c-dev kernel module is not loaded. Load it with “sudo modprobe i2c-dev”, then refresh.</translation>
    </message>
    <message>
        <source>This account may not use the monitors’ I2C devices. Add it to the i2c group with “sudo usermod -aG i2c $USER”, then sign in again.</source>
        <translation>This account may not use the monitors’ I2C devices. Add it to the i2c group with “sudo usermod -aG i2c $USER”, then sign in again.</translation>
    </message>
    <message>
        <source>Mirroring copies one display output to another. Displays that share one output, as the capture tools may list them, cannot mirror each other.</source>
        <translation>Mirroring copies one display output to another. Displays that share one output, as the capture tools may list them, cannot mirror each other.</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to delete its files.</source>
        <translation>Update Brimvale on the remote computer to delete its files.</translation>
    </message>
    <message>
        <source>Could not show “%@” in a file manager.</source>
        <translation>Could not show “%@” in a file manager.</translation>
    </message>
    <message>
        <source>No file manager answered, and the folder could not be opened. Install a file manager, or open %@ yourself.</source>
        <translation>No file manager answered, and the folder could not be opened. Install a file manager, or open %@ yourself.</translation>
    </message>
    <message>
        <source>The request timed out. Refresh the repository to confirm the result.</source>
        <translation>The request timed out. Refresh the repository to confirm the result.</translation>
    </message>
    <message>
        <source>The remote computer disconnected. Reconnect and refresh to confirm the operation result.</source>
        <translation>The remote computer disconnected. Reconnect and refresh to confirm the operation result.</translation>
    </message>
    <message>
        <source>Enter a valid Git repository URL.</source>
        <translation>Enter a valid Git repository URL.</translation>
    </message>
    <message>
        <source>Use an HTTPS or SSH Git URL, such as git@github.com:owner/repository.git.</source>
        <translation>Use an HTTPS or SSH Git URL, such as git@github.com:owner/repository.git.</translation>
    </message>
    <message>
        <source>Enter a folder name without slashes, colons, or control characters.</source>
        <translation>Enter a folder name without slashes, colons, or control characters.</translation>
    </message>
    <message>
        <source>Enter a commit message (up to 16 KB).</source>
        <translation>Enter a commit message (up to 16 KB).</translation>
    </message>
    <message>
        <source>The Git operation failed.</source>
        <translation>The Git operation failed.</translation>
    </message>
    <message>
        <source>The repository output is too large. Use an external Git tool, then try again.</source>
        <translation>The repository output is too large. Use an external Git tool, then try again.</translation>
    </message>
    <message>
        <source>The remote session ended. Reconnect and refresh.</source>
        <translation>The remote session ended. Reconnect and refresh.</translation>
    </message>
    <message>
        <source>The review was cancelled.</source>
        <translation>The review was cancelled.</translation>
    </message>
    <message>
        <source>Git was not found. Install git.</source>
        <translation>Git was not found. Install git.</translation>
    </message>
    <message>
        <source>Git authentication cancelled.</source>
        <translation>Git authentication cancelled.</translation>
    </message>
    <message>
        <source>The Git operation timed out. Refresh to confirm the result. Network operations require working SSH keys or credentials.</source>
        <translation>The Git operation timed out. Refresh to confirm the result. Network operations require working SSH keys or credentials.</translation>
    </message>
    <message>
        <source>This computer does not accept new repositories from remote computers.</source>
        <translation>This computer does not accept new repositories from remote computers.</translation>
    </message>
    <message>
        <source>Choose a folder on this computer.</source>
        <translation>Choose a folder on this computer.</translation>
    </message>
    <message>
        <source>Choose a folder in the home folder of this computer.</source>
        <translation>Choose a folder in the home folder of this computer.</translation>
    </message>
    <message>
        <source>Showing the first 200 folders. Enter a full path to open another folder.</source>
        <translation>Showing the first 200 folders. Enter a full path to open another folder.</translation>
    </message>
    <message>
        <source>Choose a repository folder.</source>
        <translation>Choose a repository folder.</translation>
    </message>
    <message>
        <source>Choose a parent folder for the repository.</source>
        <translation>Choose a parent folder for the repository.</translation>
    </message>
    <message>
        <source>The parent folder does not exist. Choose another folder.</source>
        <translation>The parent folder does not exist. Choose another folder.</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to clone repositories.</source>
        <translation>Update Brimvale on the remote computer to clone repositories.</translation>
    </message>
    <message>
        <source>Select a file to view changes</source>
        <translation>Select a file to view changes</translation>
    </message>
    <message>
        <source>Loading changes…</source>
        <translation>Loading changes…</translation>
    </message>
    <message>
        <source>Working tree clean. No uncommitted changes.</source>
        <translation>Working tree clean. No uncommitted changes.</translation>
    </message>
    <message>
        <source>The remote computer disconnected.</source>
        <translation>The remote computer disconnected.</translation>
    </message>
    <message>
        <source>Update Brimvale on the remote computer to delete unmerged branches.</source>
        <translation>Update Brimvale on the remote computer to delete unmerged branches.</translation>
    </message>
    <message>
        <source>Keep this device</source>
        <translation>Keep this device</translation>
    </message>
    <message>
        <source>Shared clipboard is empty.</source>
        <translation>Shared clipboard is empty.</translation>
    </message>
    <message>
        <source>Saved locally</source>
        <translation>Saved locally</translation>
    </message>
    <message>
        <source>Update the other device</source>
        <translation>Update the other device</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Syncing…</translation>
    </message>
    <message>
        <source>Synced</source>
        <translation>Synced</translation>
    </message>
    <message>
        <source>Sync failed</source>
        <translation>Sync failed</translation>
    </message>
    <message>
        <source>%@ Turn off System audio to record without sound.</source>
        <translation>%@ Turn off System audio to record without sound.</translation>
    </message>
    <message>
        <source>Screenshot Area</source>
        <translation>Screenshot Area</translation>
    </message>
    <message>
        <source>Screenshot Window</source>
        <translation>Screenshot Window</translation>
    </message>
    <message>
        <source>Screenshot Display</source>
        <translation>Screenshot Display</translation>
    </message>
    <message>
        <source>Disconnect Bluetooth Sharing</source>
        <translation>Disconnect Bluetooth Sharing</translation>
    </message>
    <message>
        <source>Utility Settings…</source>
        <translation>Utility Settings…</translation>
    </message>
    <message>
        <source>Playback position</source>
        <translation>Playback position</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Capture Preview</source>
        <translation>Capture Preview</translation>
    </message>
    <message>
        <source>Recording Controls</source>
        <translation>Recording Controls</translation>
    </message>
    <message>
        <source>Recording Countdown</source>
        <translation>Recording Countdown</translation>
    </message>
    <message>
        <source>No Brimvale tool opens “%@”. Brimvale opens PDFs, office documents, mind maps, whiteboards, Markdown notes and archives.</source>
        <translation>No Brimvale tool opens “%@”. Brimvale opens PDFs, office documents, mind maps, whiteboards, Markdown notes and archives.</translation>
    </message>
    <message>
        <source>No Brimvale tool opens these files: %@. Brimvale opens PDFs, office documents, mind maps, whiteboards, Markdown notes and archives.</source>
        <translation>No Brimvale tool opens these files: %@. Brimvale opens PDFs, office documents, mind maps, whiteboards, Markdown notes and archives.</translation>
    </message>
    <message>
        <source>Environments hold variables such as base URLs and tokens.</source>
        <translation>Environments hold variables such as base URLs and tokens.</translation>
    </message>
    <message>
        <source>Add Environment</source>
        <translation>Add Environment</translation>
    </message>
    <message>
        <source>Use This Environment</source>
        <translation>Use This Environment</translation>
    </message>
    <message>
        <source>Add Variable</source>
        <translation>Add Variable</translation>
    </message>
    <message>
        <source>Some variables aren&apos;t defined in the active environment.</source>
        <translation>Some variables aren&apos;t defined in the active environment.</translation>
    </message>
    <message>
        <source>This request uses variables, but no environment is selected.</source>
        <translation>This request uses variables, but no environment is selected.</translation>
    </message>
    <message>
        <source>REST and other HTTP APIs</source>
        <translation>REST and other HTTP APIs</translation>
    </message>
    <message>
        <source>Queries, mutations and schema</source>
        <translation>Queries, mutations and schema</translation>
    </message>
    <message>
        <source>Unary and streaming calls</source>
        <translation>Unary and streaming calls</translation>
    </message>
    <message>
        <source>Live messages over ws and wss</source>
        <translation>Live messages over ws and wss</translation>
    </message>
    <message>
        <source>Choose Links from Page</source>
        <translation>Choose Links from Page</translation>
    </message>
    <message>
        <source>No downloads yet</source>
        <translation>No downloads yet</translation>
    </message>
    <message>
        <source>Shell %lld</source>
        <translation>Shell %lld</translation>
    </message>
    <message>
        <source>Close Pane</source>
        <translation>Close Pane</translation>
    </message>
    <message>
        <source>Restart Shell</source>
        <translation>Restart Shell</translation>
    </message>
    <message>
        <source>Shell exited with code %d.</source>
        <translation>Shell exited with code %d.</translation>
    </message>
    <message>
        <source>The server sent a masked frame, which servers must not do.</source>
        <translation>The server sent a masked frame, which servers must not do.</translation>
    </message>
    <message>
        <source>The server sent a frame with reserved bits set.</source>
        <translation>The server sent a frame with reserved bits set.</translation>
    </message>
    <message>
        <source>The server sent a frame of an unknown type.</source>
        <translation>The server sent a frame of an unknown type.</translation>
    </message>
    <message>
        <source>The server split a control frame into pieces.</source>
        <translation>The server split a control frame into pieces.</translation>
    </message>
    <message>
        <source>The server sent a control frame longer than 125 bytes.</source>
        <translation>The server sent a control frame longer than 125 bytes.</translation>
    </message>
    <message>
        <source>The server continued a message it had not started.</source>
        <translation>The server continued a message it had not started.</translation>
    </message>
    <message>
        <source>The server started a new message before it finished the last one.</source>
        <translation>The server started a new message before it finished the last one.</translation>
    </message>
    <message>
        <source>The server sent a frame with an impossible length.</source>
        <translation>The server sent a frame with an impossible length.</translation>
    </message>
    <message>
        <source>The server sent a message larger than 16 MB.</source>
        <translation>The server sent a message larger than 16 MB.</translation>
    </message>
    <message>
        <source>The server sent a text message that is not valid UTF-8.</source>
        <translation>The server sent a text message that is not valid UTF-8.</translation>
    </message>
    <message>
        <source>The server sent a damaged close frame.</source>
        <translation>The server sent a damaged close frame.</translation>
    </message>
    <message>
        <source>The server closed with a code that may not be sent.</source>
        <translation>The server closed with a code that may not be sent.</translation>
    </message>
    <message>
        <source>The server&apos;s close reason is not valid UTF-8.</source>
        <translation>The server&apos;s close reason is not valid UTF-8.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not HTTP.</source>
        <translation>The server&apos;s answer is not HTTP.</translation>
    </message>
    <message>
        <source>The response&apos;s headers are too large.</source>
        <translation>The response&apos;s headers are too large.</translation>
    </message>
    <message>
        <source>The server did not switch to the WebSocket protocol.</source>
        <translation>The server did not switch to the WebSocket protocol.</translation>
    </message>
    <message>
        <source>The server&apos;s handshake does not answer the key that was sent.</source>
        <translation>The server&apos;s handshake does not answer the key that was sent.</translation>
    </message>
    <message>
        <source>The server chose a subprotocol that was not offered.</source>
        <translation>The server chose a subprotocol that was not offered.</translation>
    </message>
    <message>
        <source>The server turned on an extension that was not offered.</source>
        <translation>The server turned on an extension that was not offered.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>The request timed out.</translation>
    </message>
    <message>
        <source>The connection was closed with code %1.</source>
        <translation>The connection was closed with code %1.</translation>
    </message>
    <message>
        <source>The server closed the connection without a close frame.</source>
        <translation>The server closed the connection without a close frame.</translation>
    </message>
    <message>
        <source>The server closed the connection during the handshake.</source>
        <translation>The server closed the connection during the handshake.</translation>
    </message>
    <message>
        <source>Please complete the human verification and try again.</source>
        <translation>Please complete the human verification and try again.</translation>
    </message>
    <message>
        <source>Human verification is unavailable. Please try again.</source>
        <translation>Human verification is unavailable. Please try again.</translation>
    </message>
    <message>
        <source>This provider could not verify your email. Please sign in using an email code.</source>
        <translation>This provider could not verify your email. Please sign in using an email code.</translation>
    </message>
    <message>
        <source>Apple sign-in expired. Please start again.</source>
        <translation>Apple sign-in expired. Please start again.</translation>
    </message>
    <message>
        <source>Could not complete Apple sign-in. Please try again.</source>
        <translation>Could not complete Apple sign-in. Please try again.</translation>
    </message>
    <message>
        <source>Your previous Apple sign-in is still being removed. Try again later, or use Google or email.</source>
        <translation>Your previous Apple sign-in is still being removed. Try again later, or use Google or email.</translation>
    </message>
    <message>
        <source>This computer is offline or no longer available in your account.</source>
        <translation>This computer is offline or no longer available in your account.</translation>
    </message>
    <message>
        <source>This device is no longer available in your account. Refresh devices and try again.</source>
        <translation>This device is no longer available in your account. Refresh devices and try again.</translation>
    </message>
    <message>
        <source>Your account has reached its limit of 20 remote connections. End another connection and try again.</source>
        <translation>Your account has reached its limit of 20 remote connections. End another connection and try again.</translation>
    </message>
    <message>
        <source>This computer already has a remote connection. End it before connecting again.</source>
        <translation>This computer already has a remote connection. End it before connecting again.</translation>
    </message>
    <message>
        <source>Another device connected to this computer and ended this connection.</source>
        <translation>Another device connected to this computer and ended this connection.</translation>
    </message>
    <message>
        <source>Remote control is unavailable on this computer. Turn it on and check its permissions.</source>
        <translation>Remote control is unavailable on this computer. Turn it on and check its permissions.</translation>
    </message>
    <message>
        <source>This remote connection is no longer authorized.</source>
        <translation>This remote connection is no longer authorized.</translation>
    </message>
    <message>
        <source>Connection authorization expired. Please connect again.</source>
        <translation>Connection authorization expired. Please connect again.</translation>
    </message>
    <message>
        <source>This address belongs to a different device. Check the address and try again.</source>
        <translation>This address belongs to a different device. Check the address and try again.</translation>
    </message>
    <message>
        <source>The code is incorrect or expired. Please try again.</source>
        <translation>The code is incorrect or expired. Please try again.</translation>
    </message>
    <message>
        <source>Google sign-in expired. Please start again.</source>
        <translation>Google sign-in expired. Please start again.</translation>
    </message>
    <message>
        <source>Google sign-in is not configured in this build. Update the app or use email.</source>
        <translation>Google sign-in is not configured in this build. Update the app or use email.</translation>
    </message>
    <message>
        <source>This sign-in method is unavailable. Please use email.</source>
        <translation>This sign-in method is unavailable. Please use email.</translation>
    </message>
    <message>
        <source>Could not open your browser. Check your default browser and try again.</source>
        <translation>Could not open your browser. Check your default browser and try again.</translation>
    </message>
    <message>
        <source>Return to the sign-in window and try again.</source>
        <translation>Return to the sign-in window and try again.</translation>
    </message>
    <message>
        <source>Could not complete Google sign-in. Please try again later.</source>
        <translation>Could not complete Google sign-in. Please try again later.</translation>
    </message>
    <message>
        <source>Too many attempts. Please try again later.</source>
        <translation>Too many attempts. Please try again later.</translation>
    </message>
    <message>
        <source>This test build only accepts registered test email addresses.</source>
        <translation>This test build only accepts registered test email addresses.</translation>
    </message>
    <message>
        <source>Your session expired. Please sign in again.</source>
        <translation>Your session expired. Please sign in again.</translation>
    </message>
    <message>
        <source>Sign out and sign in again before removing another device.</source>
        <translation>Sign out and sign in again before removing another device.</translation>
    </message>
    <message>
        <source>Could not finish signing in on this device. Retry or use a different account.</source>
        <translation>Could not finish signing in on this device. Retry or use a different account.</translation>
    </message>
    <message>
        <source>Account service environment mismatch. Please update the app.</source>
        <translation>Account service environment mismatch. Please update the app.</translation>
    </message>
    <message>
        <source>Could not reach the account service. Please try again.</source>
        <translation>Could not reach the account service. Please try again.</translation>
    </message>
    <message>
        <source>Use a device name of 1–80 characters without control characters.</source>
        <translation>Use a device name of 1–80 characters without control characters.</translation>
    </message>
    <message>
        <source>Podman&apos;s storage.conf names no folders for its containers. Add runroot and graphroot under [storage] in storage.conf (scripts/setup-containers writes both), or remove the file to use Podman&apos;s defaults.</source>
        <translation>Podman&apos;s storage.conf names no folders for its containers. Add runroot and graphroot under [storage] in storage.conf (scripts/setup-containers writes both), or remove the file to use Podman&apos;s defaults.</translation>
    </message>
    <message>
        <source>The container tool did not answer. Change what the line below names, then check again.</source>
        <translation>Podman did not answer. Change what the line below names, then check again.</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation>Zero KB</translation>
    </message>
    <message numerus="yes">
        <source>%lld bytes</source>
        <translation>
            <numerusform>%lld byte</numerusform>
            <numerusform>%lld bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <translation>now</translation>
    </message>
    <message numerus="yes">
        <source>%lld min ago</source>
        <translation>
            <numerusform>%lld min ago</numerusform>
            <numerusform>%lld min ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld hr ago</source>
        <translation>
            <numerusform>%lld hr ago</numerusform>
            <numerusform>%lld hr ago</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>yesterday</translation>
    </message>
    <message numerus="yes">
        <source>%lld days ago</source>
        <translation>
            <numerusform>%lld day ago</numerusform>
            <numerusform>%lld days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld wk ago</source>
        <translation>
            <numerusform>%lld wk ago</numerusform>
            <numerusform>%lld wk ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld mo ago</source>
        <translation>
            <numerusform>%lld mo ago</numerusform>
            <numerusform>%lld mo ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld yr ago</source>
        <translation>
            <numerusform>%lld yr ago</numerusform>
            <numerusform>%lld yr ago</numerusform>
        </translation>
    </message>
    <message>
        <source>Incomplete</source>
        <translation>Incomplete</translation>
    </message>
    <message>
        <source>Hide Sidebar</source>
        <translation>Hide Sidebar</translation>
    </message>
    <message>
        <source>Show Sidebar</source>
        <translation>Show Sidebar</translation>
    </message>
    <message>
        <source>Show Response Below</source>
        <translation>Show Response Below</translation>
    </message>
    <message>
        <source>Show Response Beside</source>
        <translation>Show Response Beside</translation>
    </message>
    <message>
        <source>Unsaved request</source>
        <translation>Unsaved request</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>The server did not answer in time.</translation>
    </message>
    <message>
        <source>The server could not be reached.</source>
        <translation>The server could not be reached.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted.</source>
        <translation>The server&apos;s certificate is not trusted.</translation>
    </message>
    <message>
        <source>The server&apos;s redirect cannot be followed.</source>
        <translation>The server&apos;s redirect cannot be followed.</translation>
    </message>
    <message>
        <source>The file is larger than the server said it would be.</source>
        <translation>The file is larger than the server said it would be.</translation>
    </message>
    <message>
        <source>The server&apos;s compressed answer unpacks to far more than it sent.</source>
        <translation>The server&apos;s compressed answer unpacks to far more than it sent.</translation>
    </message>
    <message>
        <source>The server redirected the handshake to %1, which is not a WebSocket address.</source>
        <translation>The server redirected the handshake to %1, which is not a WebSocket address.</translation>
    </message>
    <message>
        <source>The server redirected the handshake too many times.</source>
        <translation>The server redirected the handshake too many times.</translation>
    </message>
    <message>
        <source>Redirected (HTTP %@) to %@</source>
        <translation>Redirected (HTTP %@) to %@</translation>
    </message>
    <message>
        <source>This repository’s folder is missing. Remove it from the list, or locate the folder if it moved.</source>
        <translation>This repository’s folder is missing. Remove it from the list, or locate the folder if it moved.</translation>
    </message>
    <message>
        <source>Git needs your name and email address to commit: set them with “git config --global user.name” and “git config --global user.email” in a terminal (without --global for this repository alone).</source>
        <translation>Git needs your name and email address to commit: set them with “git config --global user.name” and “git config --global user.email” in a terminal (without --global for this repository alone).</translation>
    </message>
    <message>
        <source>Choose the repository’s folder where it is now</source>
        <translation>Choose the repository’s folder where it is now</translation>
    </message>
    <message>
        <source>Locked: %@</source>
        <translation>Locked: %@</translation>
    </message>
    <message>
        <source>%1$@: %2$@</source>
        <translation>%1$@: %2$@</translation>
    </message>
    <message>
        <source>This file was not opened: it declares an XML document type, which office documents never do.</source>
        <translation>This file was not opened: it declares an XML document type, which office documents never do.</translation>
    </message>
    <message>
        <source>This file was not opened: it holds parts whose names lead outside of it.</source>
        <translation>This file was not opened: it holds parts whose names lead outside of it.</translation>
    </message>
    <message>
        <source>This file was not opened: it unpacks to more than 1 GB.</source>
        <translation>This file was not opened: it unpacks to more than 1 GB.</translation>
    </message>
    <message>
        <source>This file is damaged and could not be read as an office document.</source>
        <translation>This file is damaged and could not be read as an office document.</translation>
    </message>
    <message>
        <source>Choose an empty folder to move the notes to</source>
        <translation>Choose an empty folder to move the notes to</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>The translation service does not offer translations into %@.</source>
        <translation>The translation service does not offer translations into %@.</translation>
    </message>
    <message>
        <source>The translation service does not offer %1$@ to %2$@.</source>
        <translation>The translation service does not offer %1$@ to %2$@.</translation>
    </message>
    <message>
        <source>“%1” could not be placed: a folder on its way on the receiving computer was replaced by a link or removed. Send the item again to receive it anew.</source>
        <translation>“%1” could not be placed: a folder on its way on the receiving computer was replaced by a link or removed. Send the item again to receive it anew.</translation>
    </message>
    <message>
        <source>Could not open TCP port %1 for audio on the controlled Mac. Check the port and reconnect.</source>
        <translation>Could not open TCP port %1 for audio on the controlled computer. Check the port and reconnect.</translation>
    </message>
    <message>
        <source>Enable Accessibility permission on the Mac to move windows and send remote input.</source>
        <translation>Enable Accessibility permission on the remote computer to move windows and send remote input.</translation>
    </message>
    <message>
        <source>Could not start the Mac video encoder.</source>
        <translation>Could not start the video encoder.</translation>
    </message>
    <message>
        <source>Update Brimvale on both Macs to edit repository files.</source>
        <translation>Update Brimvale on both computers to edit repository files.</translation>
    </message>
    <message>
        <source>This computer has no network address to offer the other computer. Connect it to a network, then try again.</source>
        <translation>This computer has no network address to offer the other computer. Connect it to a network, then try again.</translation>
    </message>
    <message>
        <source>Share a keyboard and mouse between two computers over the local network.</source>
        <translation>Share a keyboard and mouse between two computers over the local network.</translation>
    </message>
    <message>
        <source>The damaged copy is kept as “%@”.</source>
        <translation>The damaged copy is kept as “%@”.</translation>
    </message>
    <message>
        <source>The settings could not be read whole and were set aside as “%@”. The settings that could be read are kept; the others are back to their defaults.</source>
        <translation>The settings could not be read whole and were set aside as “%@”. The settings that could be read are kept; the others are back to their defaults.</translation>
    </message>
    <message>
        <source>A document could not be read and was set aside as “%@”. The other documents are listed as before.</source>
        <translation>A document could not be read and was set aside as “%@”. The other documents are listed as before.</translation>
    </message>
    <message>
        <source>The list of files opened from outside the library could not be read and was set aside as “%@”. Drafts of those files can still be exported as copies.</source>
        <translation>The list of files opened from outside the library could not be read and was set aside as “%@”. Drafts of those files can still be exported as copies.</translation>
    </message>
    <message>
        <source>Saved downloads could not be read and were set aside as “%@”. The list starts empty.</source>
        <translation>Saved downloads could not be read and were set aside as “%@”. The list starts empty.</translation>
    </message>
    <message>
        <source>The downloads settings could not be read and were set aside as “%@”. The defaults are used until you change them.</source>
        <translation>The downloads settings could not be read and were set aside as “%@”. The defaults are used until you change them.</translation>
    </message>
    <message>
        <source>Saved downloads could not be read. %@ They are left as they are, and the list is not saved over them.</source>
        <translation>Saved downloads could not be read. %@ They are left as they are, and the list is not saved over them.</translation>
    </message>
    <message>
        <source>The downloads settings could not be read. %@ They are left as they are, and changes are not saved over them.</source>
        <translation>The downloads settings could not be read. %@ They are left as they are, and changes are not saved over them.</translation>
    </message>
    <message>
        <source>The download list could not be saved. %@ It is kept while Brimvale runs and saved again as soon as it can be.</source>
        <translation>The download list could not be saved. %@ It is kept while Brimvale runs and saved again as soon as it can be.</translation>
    </message>
    <message>
        <source>The downloads settings could not be saved. %@</source>
        <translation>The downloads settings could not be saved. %@</translation>
    </message>
    <message>
        <source>Set Aside and Use the Service’s Copy</source>
        <translation>Set Aside and Use the Service’s Copy</translation>
    </message>
    <message>
        <source>Saved tasks could not be read</source>
        <translation>Saved tasks could not be read</translation>
    </message>
    <message>
        <source>The tasks saved on this computer could not be read and were set aside as “%@”. The board shows the service&apos;s copy; changes that were not uploaded are only in that file.</source>
        <translation>The tasks saved on this computer could not be read and were set aside as “%@”. The board shows the service&apos;s copy; changes that were not uploaded are only in that file.</translation>
    </message>
    <message>
        <source>The tasks saved on this computer could not be read: %@ Nothing is written over them; set them aside to work with the service&apos;s copy.</source>
        <translation>The tasks saved on this computer could not be read: %@ Nothing is written over them; set them aside to work with the service&apos;s copy.</translation>
    </message>
    <message>
        <source>The terminal layout could not be read and was set aside as “%@”. The terminal starts with its default layout, and your changes are saved again.</source>
        <translation>The terminal layout could not be read and was set aside as “%@”. The terminal starts with its default layout, and your changes are saved again.</translation>
    </message>
    <message>
        <source>Choose languages the service offers.</source>
        <translation>Choose languages the service offers.</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: its folder “%2$@” is on a read-only file system. Use Export a Copy… to keep your edits in another folder.</source>
        <translation>“%1$@” could not be saved: its folder “%2$@” is on a read-only file system. Use Export a Copy… to keep your edits in another folder.</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: Brimvale is not allowed to write in its folder “%2$@”. Use Export a Copy… to keep your edits in another folder.</source>
        <translation>“%1$@” could not be saved: Brimvale is not allowed to write in its folder “%2$@”. Use Export a Copy… to keep your edits in another folder.</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: the disk that holds its folder “%2$@” is full. Free some space, or use Export a Copy… to keep your edits on another disk.</source>
        <translation>“%1$@” could not be saved: the disk that holds its folder “%2$@” is full. Free some space, or use Export a Copy… to keep your edits on another disk.</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved: it is no longer in its folder “%2$@”; another program moved or deleted it. Use Export a Copy… to keep your edits.</source>
        <translation>“%1$@” could not be saved: it is no longer in its folder “%2$@”; another program moved or deleted it. Use Export a Copy… to keep your edits.</translation>
    </message>
    <message>
        <source>“%1$@” could not be saved in its folder “%2$@” (%3$@). Use Export a Copy… to keep your edits in another folder.</source>
        <translation>“%1$@” could not be saved in its folder “%2$@” (%3$@). Use Export a Copy… to keep your edits in another folder.</translation>
    </message>
    <message>
        <source>No draft could be kept: the drafts folder “%@” is on a read-only file system.</source>
        <translation>No draft could be kept: the drafts folder “%@” is on a read-only file system.</translation>
    </message>
    <message>
        <source>No draft could be kept: Brimvale is not allowed to write in the drafts folder “%@”.</source>
        <translation>No draft could be kept: Brimvale is not allowed to write in the drafts folder “%@”.</translation>
    </message>
    <message>
        <source>No draft could be kept: the disk that holds the drafts folder “%@” is full.</source>
        <translation>No draft could be kept: the disk that holds the drafts folder “%@” is full.</translation>
    </message>
    <message>
        <source>No draft could be kept in the drafts folder “%1$@” (%2$@).</source>
        <translation>No draft could be kept in the drafts folder “%1$@” (%2$@).</translation>
    </message>
    <message>
        <source>The tasks folder is read-only</source>
        <translation>The tasks folder is read-only</translation>
    </message>
    <message>
        <source>No permission to write the tasks folder</source>
        <translation>No permission to write the tasks folder</translation>
    </message>
    <message>
        <source>The disk is full</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>Tasks are not being saved on this computer</source>
        <translation>Tasks are not being saved on this computer</translation>
    </message>
    <message>
        <source>No local changes</source>
        <translation>No local changes</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: the folder “%@” is on a read-only file system, so changes and refreshes are not kept.</source>
        <translation>Could not save tasks on this device: the folder “%@” is on a read-only file system, so changes and refreshes are not kept.</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: Brimvale is not allowed to write in the folder “%@”, so changes and refreshes are not kept.</source>
        <translation>Could not save tasks on this device: Brimvale is not allowed to write in the folder “%@”, so changes and refreshes are not kept.</translation>
    </message>
    <message>
        <source>Could not save tasks on this device: %@</source>
        <translation>Could not save tasks on this device: %@</translation>
    </message>
    <message>
        <source>The capture history index was damaged; your saved files are unchanged. The damaged index was kept beside it as “%@”.</source>
        <translation>The capture history index was damaged; your saved files are unchanged. The damaged index was kept beside it as “%@”.</translation>
    </message>
    <message>
        <source>Terminal Layout Could Not Be Saved</source>
        <translation>Terminal Layout Could Not Be Saved</translation>
    </message>
    <message>
        <source>Terminal Layout Could Not Be Loaded</source>
        <translation>Terminal Layout Could Not Be Loaded</translation>
    </message>
    <message>
        <source>The folder “%@” is on a read-only file system. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>The folder “%@” is on a read-only file system. Your projects, tabs and panes work as usual, but the next start will not find them.</translation>
    </message>
    <message>
        <source>Brimvale is not allowed to write in the folder “%@”. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>Brimvale is not allowed to write in the folder “%@”. Your projects, tabs and panes work as usual, but the next start will not find them.</translation>
    </message>
    <message>
        <source>The disk that holds the folder “%@” is full. Your projects, tabs and panes work as usual, but the next start will not find them.</source>
        <translation>The disk that holds the folder “%@” is full. Your projects, tabs and panes work as usual, but the next start will not find them.</translation>
    </message>
    <message>
        <source>MP4 · up to 30 fps</source>
        <translation>MP4 · up to 30 fps</translation>
    </message>
    <message>
        <source>MP4 · up to 30 fps · Saved automatically.</source>
        <translation>MP4 · up to 30 fps · Saved automatically.</translation>
    </message>
    <message>
        <source>What arrived is kept in “%@”, and the transfer goes on there when the item is sent again.</source>
        <translation>What arrived is kept in “%@”, and the transfer goes on there when the item is sent again.</translation>
    </message>
    <message>
        <source>Could not start remote control: another program is using port %1 on this computer. Quit that program, then turn remote control off and on again.</source>
        <translation>Could not start remote control: another program is using port %1 on this computer. Quit that program, then turn remote control off and on again.</translation>
    </message>
    <message>
        <source>This computer&apos;s X server cannot make its screen larger, so there is no room for the virtual display of App Windows at the size the controller asked for. Start this X server with a larger screen (for an Xvfb, for example &quot;-screen 0 4096x2160x24&quot;), or choose a smaller resolution or the Desktop on the controller.</source>
        <translation>This computer&apos;s X server cannot make its screen larger, so there is no room for the virtual display of App Windows at the size the controller asked for. Start this X server with a larger screen (for an Xvfb, for example &quot;-screen 0 4096x2160x24&quot;), or choose a smaller resolution or the Desktop on the controller.</translation>
    </message>
    <message>
        <source>This computer&apos;s X server has no free output for the virtual display of App Windows, and the pointer can only reach what an output shows. Choose the Desktop on the controller instead, or give this X server a spare output (an unused connector of its graphics card, or another output of Xorg&apos;s dummy driver).</source>
        <translation>This computer&apos;s X server has no free output for the virtual display of App Windows, and the pointer can only reach what an output shows. Choose the Desktop on the controller instead, or give this X server a spare output (an unused connector of its graphics card, or another output of Xorg&apos;s dummy driver).</translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>Saved pairing code</source>
        <translation>Saved pairing code</translation>
    </message>
    <message>
        <source>Change completion status?</source>
        <translation>Change completion status?</translation>
    </message>
    <message>
        <source>Keep a completed status</source>
        <translation>Keep a completed status</translation>
    </message>
    <message>
        <source>Choose a replacement status</source>
        <translation>Choose a replacement status</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>Delete task?</translation>
    </message>
    <message>
        <source>Delete %@?</source>
        <translation>Delete %@?</translation>
    </message>
    <message>
        <source>Close task details</source>
        <translation>Close task details</translation>
    </message>
    <message>
        <source>Find projects</source>
        <translation>Find projects</translation>
    </message>
    <message>
        <source>Close task statuses</source>
        <translation>Close task statuses</translation>
    </message>
    <message>
        <source>Close projects</source>
        <translation>Close projects</translation>
    </message>
    <message>
        <source>Rename project</source>
        <translation>Rename project</translation>
    </message>
    <message>
        <source>Edit status</source>
        <translation>Edit status</translation>
    </message>
    <message>
        <source>Keyboard &amp; Mouse</source>
        <translation>Keyboard &amp; Mouse</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Remote control could not start</source>
        <translation>Remote control could not start</translation>
    </message>
    <message>
        <source>The code shows once remote control starts.</source>
        <translation>The code shows once remote control starts.</translation>
    </message>
    <message>
        <source>%1 stopped sharing this content.</source>
        <translation>%1 stopped sharing this content.</translation>
    </message>
    <message>
        <source>“%1” could not be sent: it could not be read on this computer.</source>
        <translation>“%1” could not be sent: it could not be read on this computer.</translation>
    </message>
    <message>
        <source>“%1” could not be sent: it was moved or deleted on this computer.</source>
        <translation>“%1” could not be sent: it was moved or deleted on this computer.</translation>
    </message>
    <message>
        <source>“%1” could not be sent: this computer is not allowed to read it.</source>
        <translation>“%1” could not be sent: this computer is not allowed to read it.</translation>
    </message>
    <message>
        <source>“%1$@” could not be read and was set aside as “%2$@”. The other documents are listed as before.</source>
        <translation>“%1$@” could not be read and was set aside as “%2$@”. The other documents are listed as before.</translation>
    </message>
    <message>
        <source>MP4 · the last recording has %lld fps on average · Saved automatically.</source>
        <translation>MP4 · the last recording has %lld fps on average · Saved automatically.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate isn&apos;t trusted. For a self-signed certificate, enable Allow insecure TLS in Options.</source>
        <translation>The server&apos;s certificate isn&apos;t trusted. For a self-signed certificate, enable Allow insecure TLS in Options.</translation>
    </message>
    <message>
        <source>The request failed.</source>
        <translation>The request failed.</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2. Brimvale keeps %3 free there.</source>
        <translation>Free at least %1 more in %2. Brimvale keeps %3 free there.</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2. Downloads running there still need %3, and Brimvale keeps %4 free.</source>
        <translation>Free at least %1 more in %2. Downloads running there still need %3, and Brimvale keeps %4 free.</translation>
    </message>
    <message>
        <source>Free some space in %1. Brimvale keeps %2 free there.</source>
        <translation>Free some space in %1. Brimvale keeps %2 free there.</translation>
    </message>
    <message>
        <source>Free at least %1 more in %2.</source>
        <translation>Free at least %1 more in %2.</translation>
    </message>
    <message>
        <source>Free some space in %1.</source>
        <translation>Free some space in %1.</translation>
    </message>
    <message>
        <source>There is not enough free space in &quot;%1&quot;, where Brimvale keeps the progress of its downloads.</source>
        <translation>There is not enough free space in &quot;%1&quot;, where Brimvale keeps the progress of its downloads.</translation>
    </message>
    <message>
        <source>Nothing can be written in &quot;%1&quot;, where Brimvale keeps the progress of its downloads.</source>
        <translation>Nothing can be written in &quot;%1&quot;, where Brimvale keeps the progress of its downloads.</translation>
    </message>
    <message>
        <source>The server announced %1 bytes, and the body it sent is larger.</source>
        <translation>The server announced %1 bytes, and the body it sent is larger.</translation>
    </message>
    <message>
        <source>Saved as the server sent it, packed with %1: it unpacks to far more than it sent.</source>
        <translation>Saved as the server sent it, packed with %1: it unpacks to far more than it sent.</translation>
    </message>
    <message>
        <source>The torrent file could not be read.</source>
        <translation>The torrent file could not be read.</translation>
    </message>
    <message>
        <source>The torrent file is too large.</source>
        <translation>The torrent file is too large.</translation>
    </message>
    <message>
        <source>The server&apos;s answer has a NUL byte in a header line.</source>
        <translation>The server&apos;s answer has a NUL byte in a header line.</translation>
    </message>
    <message>
        <source>The server&apos;s answer breaks the rules of HTTP.</source>
        <translation>The server&apos;s answer breaks the rules of HTTP.</translation>
    </message>
    <message>
        <source>The server closed the connection without answering.</source>
        <translation>The server closed the connection without answering.</translation>
    </message>
    <message>
        <source>The connection broke while the answer was arriving.</source>
        <translation>The connection broke while the answer was arriving.</translation>
    </message>
    <message>
        <source>The connection broke while the request was being sent.</source>
        <translation>The connection broke while the request was being sent.</translation>
    </message>
    <message>
        <source>Nothing accepted a connection at %1.</source>
        <translation>Nothing accepted a connection at %1.</translation>
    </message>
    <message>
        <source>The name %1 could not be found.</source>
        <translation>The name %1 could not be found.</translation>
    </message>
    <message>
        <source>The secure connection could not be set up.</source>
        <translation>The secure connection could not be set up.</translation>
    </message>
    <message>
        <source>The server&apos;s HTTP/2 stream failed.</source>
        <translation>The server&apos;s HTTP/2 stream failed.</translation>
    </message>
    <message>
        <source>The server redirected too many times (the last hop pointed to %1).</source>
        <translation>The server redirected too many times (the last hop pointed to %1).</translation>
    </message>
    <message>
        <source>The server redirected from https to plain http (%1), which is not followed.</source>
        <translation>The server redirected from https to plain http (%1), which is not followed.</translation>
    </message>
    <message>
        <source>The server redirected to %1, which is not an http or https address.</source>
        <translation>The server redirected to %1, which is not an http or https address.</translation>
    </message>
    <message>
        <source>The server redirected to an address too long to follow.</source>
        <translation>The server redirected to an address too long to follow.</translation>
    </message>
    <message>
        <source>The server answered %1 without a new address.</source>
        <translation>The server answered %1 without a new address.</translation>
    </message>
    <message>
        <source>The response&apos;s headers are larger than %1 KB.</source>
        <translation>The response&apos;s headers are larger than %1 KB.</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken: %1</source>
        <translation>The body&apos;s chunked framing is broken: %1</translation>
    </message>
    <message>
        <source>The response ended before the whole body arrived: %1</source>
        <translation>The response ended before the whole body arrived: %1</translation>
    </message>
    <message>
        <source>The body unpacked past %1 from %2 received.</source>
        <translation>The body unpacked past %1 from %2 received.</translation>
    </message>
    <message>
        <source>The response&apos;s %1 data is damaged.</source>
        <translation>The response&apos;s %1 data is damaged.</translation>
    </message>
    <message>
        <source>The response ended in the middle of its %1 data.</source>
        <translation>The response ended in the middle of its %1 data.</translation>
    </message>
    <message>
        <source>Nothing arrived within the time-out (%1 s).</source>
        <translation>Nothing arrived within the time-out (%1 s).</translation>
    </message>
    <message>
        <source>The server took more than %1 s to send the response&apos;s headers.</source>
        <translation>The server took more than %1 s to send the response&apos;s headers.</translation>
    </message>
    <message>
        <source>The transfer was stopped.</source>
        <translation>The transfer was stopped.</translation>
    </message>
    <message>
        <source>Tracking %@</source>
        <translation>Tracking %@</translation>
    </message>
    <message>
        <source>Target: %@</source>
        <translation>Target: %@</translation>
    </message>
    <message>
        <source>Choose a repository folder on the remote computer (%@), or clone one there from a Git URL, to manage branches and commits.</source>
        <translation>Choose a repository folder on the remote computer (%@), or clone one there from a Git URL, to manage branches and commits.</translation>
    </message>
    <message>
        <source>Choose a repository folder on this computer (%@), or clone one there from a Git URL, to manage branches and commits.</source>
        <translation>Choose a repository folder on this computer (%@), or clone one there from a Git URL, to manage branches and commits.</translation>
    </message>
    <message>
        <source>The other computer turned remote control off.</source>
        <translation>The other computer turned remote control off.</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: the disk is full.</source>
        <translation>The file “%@” could not be written: the disk is full.</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its disk is read-only.</source>
        <translation>The file “%@” could not be written: its disk is read-only.</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: Brimvale is not allowed to write in its folder.</source>
        <translation>The file “%@” could not be written: Brimvale is not allowed to write in its folder.</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: a folder has its name.</source>
        <translation>The file “%@” could not be written: a folder has its name.</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its folder is missing.</source>
        <translation>The file “%@” could not be written: its folder is missing.</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: its name is too long.</source>
        <translation>The file “%@” could not be written: its name is too long.</translation>
    </message>
    <message>
        <source>The file “%@” could not be written: the disk reported an error.</source>
        <translation>The file “%@” could not be written: the disk reported an error.</translation>
    </message>
    <message>
        <source>The file “%@” could not be written (%@).</source>
        <translation>The file “%@” could not be written (%@).</translation>
    </message>
    <message>
        <source>The file “%@” could not be read (%@).</source>
        <translation>The file “%@” could not be read (%@).</translation>
    </message>
    <message>
        <source>The file “%@” is not a regular file.</source>
        <translation>The file “%@” is not a regular file.</translation>
    </message>
    <message>
        <source>The file “%@” is larger than %@ bytes.</source>
        <translation>The file “%@” is larger than %@ bytes.</translation>
    </message>
    <message>
        <source>The file “%@” could not be read, so it is not written over.</source>
        <translation>The file “%@” could not be read, so it is not written over.</translation>
    </message>
    <message>
        <source>The folder “%@” could not be created (%@).</source>
        <translation>The folder “%@” could not be created (%@).</translation>
    </message>
    <message>
        <source>The damaged file “%@” could not be moved aside (%@).</source>
        <translation>The damaged file “%@” could not be moved aside (%@).</translation>
    </message>
    <message>
        <source>The folder of the file “%@” could not be synced (%@).</source>
        <translation>The folder of the file “%@” could not be synced (%@).</translation>
    </message>
    <message>
        <source>Environment name</source>
        <translation>Environment name</translation>
    </message>
    <message>
        <source>The network library stopped the transfer with its error %1.</source>
        <translation>The network library stopped the transfer with its error %1.</translation>
    </message>
    <message>
        <source>%1 turned remote control off.</source>
        <translation>%1 turned remote control off.</translation>
    </message>
    <message>
        <source>Branch name</source>
        <translation>Branch name</translation>
    </message>
    <message>
        <source>Changes of the selected file</source>
        <translation>Changes of the selected file</translation>
    </message>
    <message>
        <source>Sync status</source>
        <translation>Sync status</translation>
    </message>
    <message>
        <source>No connection to %1 could be made within the time-out (%2 s).</source>
        <translation>No connection to %1 could be made within the time-out (%2 s).</translation>
    </message>
    <message>
        <source>The proxy&apos;s name could not be found.</source>
        <translation>The proxy&apos;s name could not be found.</translation>
    </message>
    <message>
        <source>The address %1 is not an http or https address.</source>
        <translation>The address %1 is not an http or https address.</translation>
    </message>
    <message>
        <source>The address %1 cannot be read.</source>
        <translation>The address %1 cannot be read.</translation>
    </message>
    <message>
        <source>The certificate of %1 has expired.</source>
        <translation>The certificate of %1 has expired.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not valid yet.</source>
        <translation>The certificate of %1 is not valid yet.</translation>
    </message>
    <message>
        <source>The certificate of %1 is self-signed.</source>
        <translation>The certificate of %1 is self-signed.</translation>
    </message>
    <message>
        <source>The certificate of %1 was issued by an authority this computer does not trust.</source>
        <translation>The certificate of %1 was issued by an authority this computer does not trust.</translation>
    </message>
    <message>
        <source>The certificate of %1 was made for another name.</source>
        <translation>The certificate of %1 was made for another name.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted.</source>
        <translation>The certificate of %1 is not trusted.</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken %1 into the body.</source>
        <translation>The body&apos;s chunked framing is broken %1 into the body.</translation>
    </message>
    <message>
        <source>The response ended %1 short of the %2 it announced.</source>
        <translation>The response ended %1 short of the %2 it announced.</translation>
    </message>
    <message>
        <source>The connection closed after %1, before the body was complete.</source>
        <translation>The connection closed after %1, before the body was complete.</translation>
    </message>
    <message>
        <source>Changed files</source>
        <translation>Changed files</translation>
    </message>
    <message>
        <source>Message from Git</source>
        <translation>Message from Git</translation>
    </message>
    <message>
        <source>Saved passwords, tokens and API keys could not be read from the credential vault.</source>
        <translation>Saved passwords, tokens and API keys could not be read from the credential vault.</translation>
    </message>
    <message>
        <source>Saved passwords, tokens and API keys could not be stored in the credential vault, so they were not saved.</source>
        <translation>Saved passwords, tokens and API keys could not be stored in the credential vault, so they were not saved.</translation>
    </message>
    <message>
        <source>Comparison result</source>
        <translation>Comparison result</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>Microphone disconnected</translation>
    </message>
    <message>
        <source>Connecting microphone…</source>
        <translation>Connecting microphone…</translation>
    </message>
    <message>
        <source>Reconnecting microphone…</source>
        <translation>Reconnecting microphone…</translation>
    </message>
    <message>
        <source>Voice will use this device’s microphone</source>
        <translation>Voice will use this device’s microphone</translation>
    </message>
    <message>
        <source>Using this device’s microphone</source>
        <translation>Using this device’s microphone</translation>
    </message>
    <message>
        <source>Remote microphone connection unavailable. Tap a voice button to retry.</source>
        <translation>Remote microphone connection unavailable. Tap a voice button to retry.</translation>
    </message>
    <message>
        <source>Could not connect the remote microphone.</source>
        <translation>Could not connect the remote microphone.</translation>
    </message>
    <message>
        <source>Update Brimvale on the computer to use this device’s microphone.</source>
        <translation>Update Brimvale on the computer to use this device’s microphone.</translation>
    </message>
    <message>
        <source>Timed out connecting the microphone to the computer.</source>
        <translation>Timed out connecting the microphone to the computer.</translation>
    </message>
    <message>
        <source>Install the Brimvale remote microphone component on the controlled computer, then restart control. The computer&apos;s own microphone will not be used as a fallback.</source>
        <translation>Install the Brimvale remote microphone component on the controlled computer, then restart control. The computer&apos;s own microphone will not be used as a fallback.</translation>
    </message>
    <message>
        <source>No sound server answers on the controlled computer (PulseAudio or PipeWire), so this microphone cannot be used there. Start the sound server on that computer (for example with &quot;systemctl --user start pipewire-pulse&quot; or &quot;pulseaudio --start&quot;), then restart control. The mouse and keyboard work without it.</source>
        <translation>No sound server answers on the controlled computer (PulseAudio or PipeWire), so this microphone cannot be used there. Start the sound server on that computer (for example with &quot;systemctl --user start pipewire-pulse&quot; or &quot;pulseaudio --start&quot;), then restart control. The mouse and keyboard work without it.</translation>
    </message>
    <message>
        <source>Could not switch the computer&apos;s audio input to the controlling device&apos;s microphone.</source>
        <translation>Could not switch the computer&apos;s audio input to the controlling device&apos;s microphone.</translation>
    </message>
    <message>
        <source>Could not prepare the controlling device&apos;s microphone input. Recording has not started on the computer.</source>
        <translation>Could not prepare the controlling device&apos;s microphone input. Recording has not started on the computer.</translation>
    </message>
    <message>
        <source>Another Brimvale on the controlled computer is using its remote microphone input. Quit it there, then restart control.</source>
        <translation>Another Brimvale on the controlled computer is using its remote microphone input. Quit it there, then restart control.</translation>
    </message>
    <message>
        <source>Could not prepare the remote microphone input.</source>
        <translation>Could not prepare the remote microphone input.</translation>
    </message>
    <message>
        <source>The previous remote app is still recording. End its dictation or voice chat before starting new voice input.</source>
        <translation>The previous remote app is still recording. End its dictation or voice chat before starting new voice input.</translation>
    </message>
    <message>
        <source>Open a folder on this device first.</source>
        <translation>Open a folder on this device first.</translation>
    </message>
    <message>
        <source>What you import is copied into the folder shown.</source>
        <translation>What you import is copied into the folder shown.</translation>
    </message>
    <message>
        <source>Copy files or folders from elsewhere on this computer into “%@”?</source>
        <translation>Copy files or folders from elsewhere on this computer into “%@”?</translation>
    </message>
    <message>
        <source>“%@” lets you choose one or more files. “%@” lets you choose one or more folders, each copied with everything in it. The originals stay where they are; a name this folder already has gets a number.</source>
        <translation>“%@” lets you choose one or more files. “%@” lets you choose one or more folders, each copied with everything in it. The originals stay where they are; a name this folder already has gets a number.</translation>
    </message>
    <message>
        <source>The folder or connection changed. Select the files to delete again.</source>
        <translation>The folder or connection changed. Select the files to delete again.</translation>
    </message>
    <message>
        <source>Unsupported filename.</source>
        <translation>Unsupported filename.</translation>
    </message>
    <message>
        <source>choose destination folder</source>
        <translation>choose destination folder</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>Receiving</source>
        <translation>Receiving</translation>
    </message>
    <message>
        <source>Waiting to transfer</source>
        <translation>Waiting to transfer</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>Switching to %@</source>
        <translation>Switching to %@</translation>
    </message>
    <message>
        <source>Audio off</source>
        <translation>Audio off</translation>
    </message>
    <message>
        <source>Connecting audio…</source>
        <translation>Connecting audio…</translation>
    </message>
    <message>
        <source>Playing computer audio</source>
        <translation>Playing computer audio</translation>
    </message>
    <message>
        <source>Audio connected. Waiting for computer audio…</source>
        <translation>Audio connected. Waiting for computer audio…</translation>
    </message>
    <message>
        <source>Audio connection interrupted. Turn it on to reconnect.</source>
        <translation>Audio connection interrupted. Turn it on to reconnect.</translation>
    </message>
    <message>
        <source>Audio connection timed out. Turn it on to reconnect.</source>
        <translation>Audio connection timed out. Turn it on to reconnect.</translation>
    </message>
    <message>
        <source>Delete &quot;%@&quot;?</source>
        <translation>Delete &quot;%@&quot;?</translation>
    </message>
    <message>
        <source>Delete %lld items?</source>
        <translation>Delete %lld items?</translation>
    </message>
    <message>
        <source>Links and app packages are not supported.</source>
        <translation>Links and app packages are not supported.</translation>
    </message>
    <message>
        <source>The receiving path is not a safe folder.</source>
        <translation>The receiving path is not a safe folder.</translation>
    </message>
    <message>
        <source>Links and special files are not supported.</source>
        <translation>Links and special files are not supported.</translation>
    </message>
    <message>
        <source>The saved transfer record is too large.</source>
        <translation>The saved transfer record is too large.</translation>
    </message>
    <message>
        <source>The saved transfer record is damaged.</source>
        <translation>The saved transfer record is damaged.</translation>
    </message>
    <message>
        <source>Choose a receiving folder after updating both devices.</source>
        <translation>Choose a receiving folder after updating both devices.</translation>
    </message>
    <message>
        <source>Too many items share the same name. Clean up the receiving folder.</source>
        <translation>Too many items share the same name. Clean up the receiving folder.</translation>
    </message>
    <message>
        <source>Cannot receive invalid file information.</source>
        <translation>Cannot receive invalid file information.</translation>
    </message>
    <message>
        <source>The source does not match the saved transfer.</source>
        <translation>The source does not match the saved transfer.</translation>
    </message>
    <message>
        <source>The saved transfer does not match the file contents.</source>
        <translation>The saved transfer does not match the file contents.</translation>
    </message>
    <message>
        <source>Create the folder first.</source>
        <translation>Create the folder first.</translation>
    </message>
    <message>
        <source>Too many folder items or an invalid path.</source>
        <translation>Too many folder items or an invalid path.</translation>
    </message>
    <message>
        <source>The folder exceeds its declared size.</source>
        <translation>The folder exceeds its declared size.</translation>
    </message>
    <message>
        <source>A received file changed. Cancel the transfer and send it again.</source>
        <translation>A received file changed. Cancel the transfer and send it again.</translation>
    </message>
    <message>
        <source>Could not create the received file.</source>
        <translation>Could not create the received file.</translation>
    </message>
    <message>
        <source>Resuming</source>
        <translation>Resuming</translation>
    </message>
    <message>
        <source>Invalid file data.</source>
        <translation>Invalid file data.</translation>
    </message>
    <message>
        <source>Receiving (resumable)</source>
        <translation>Receiving (resumable)</translation>
    </message>
    <message>
        <source>File verification failed. Select the source again to resume.</source>
        <translation>File verification failed. Select the source again to resume.</translation>
    </message>
    <message>
        <source>Receiving next item…</source>
        <translation>Receiving next item…</translation>
    </message>
    <message>
        <source>The source file changed.</source>
        <translation>The source file changed.</translation>
    </message>
    <message>
        <source>The source file changed. Select it again.</source>
        <translation>The source file changed. Select it again.</translation>
    </message>
    <message>
        <source>Waiting to send</source>
        <translation>Waiting to send</translation>
    </message>
    <message>
        <source>Paused. Select the same source to resume.</source>
        <translation>Paused. Select the same source to resume.</translation>
    </message>
    <message>
        <source>Paused. Reconnect to the same device to resume.</source>
        <translation>Paused. Reconnect to the same device to resume.</translation>
    </message>
    <message>
        <source>Receipt confirmation timed out. Reconnect and select the source again.</source>
        <translation>Receipt confirmation timed out. Reconnect and select the source again.</translation>
    </message>
    <message>
        <source>Transfer timed out. Select the source again to resume.</source>
        <translation>Transfer timed out. Select the source again to resume.</translation>
    </message>
    <message>
        <source>The folder depth, item count or names exceed supported limits.</source>
        <translation>The folder depth, item count or names exceed supported limits.</translation>
    </message>
    <message>
        <source>Cannot send links or app packages: %1</source>
        <translation>Cannot send links or app packages: %1</translation>
    </message>
    <message>
        <source>Files cannot exceed 2 GB: %1</source>
        <translation>Files cannot exceed 2 GB: %1</translation>
    </message>
    <message>
        <source>Folders cannot exceed 16 GB.</source>
        <translation>Folders cannot exceed 16 GB.</translation>
    </message>
    <message>
        <source>Not connected, or more than 100 items are queued.</source>
        <translation>Not connected, or more than 100 items are queued.</translation>
    </message>
    <message>
        <source>Confirming receipt…</source>
        <translation>Confirming receipt…</translation>
    </message>
    <message>
        <source>Could not download</source>
        <translation>Could not download</translation>
    </message>
    <message>
        <source>Invalid transfer identifier.</source>
        <translation>Invalid transfer identifier.</translation>
    </message>
    <message>
        <source>Canceled by the other device</source>
        <translation>Canceled by the other device</translation>
    </message>
    <message>
        <source>Transfer paused. Select the source again.</source>
        <translation>Transfer paused. Select the source again.</translation>
    </message>
    <message>
        <source>Only shared folders are accessible.</source>
        <translation>Only shared folders are accessible.</translation>
    </message>
    <message>
        <source>The transfer queue is full.</source>
        <translation>The transfer queue is full.</translation>
    </message>
    <message>
        <source>Invalid file transfer sequence.</source>
        <translation>Invalid file transfer sequence.</translation>
    </message>
    <message>
        <source>Sending (resumable)</source>
        <translation>Sending (resumable)</translation>
    </message>
    <message>
        <source>The receiving filename or path is too long.</source>
        <translation>The receiving filename or path is too long.</translation>
    </message>
    <message>
        <source>The connection changed. Select the files to send again.</source>
        <translation>The connection changed. Select the files to send again.</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to choose a receiving folder.</source>
        <translation>Update Brimvale on the other device to choose a receiving folder.</translation>
    </message>
    <message>
        <source>Wait for the current transfer before deleting files.</source>
        <translation>Wait for the current transfer before deleting files.</translation>
    </message>
    <message>
        <source>The connection changed. Select the files to delete again.</source>
        <translation>The connection changed. Select the files to delete again.</translation>
    </message>
    <message>
        <source>The delete request timed out. Refresh the folder to check which items remain.</source>
        <translation>The delete request timed out. Refresh the folder to check which items remain.</translation>
    </message>
    <message>
        <source>Folder creation timed out.</source>
        <translation>Folder creation timed out.</translation>
    </message>
    <message>
        <source>Transfer timed out. Try again.</source>
        <translation>Transfer timed out. Try again.</translation>
    </message>
    <message>
        <source>Reading the folder timed out.</source>
        <translation>Reading the folder timed out.</translation>
    </message>
    <message>
        <source>The download request timed out.</source>
        <translation>The download request timed out.</translation>
    </message>
    <message>
        <source>Update the other device to send folders to a selected directory.</source>
        <translation>Update the other device to send folders to a selected directory.</translation>
    </message>
    <message>
        <source>Creating folder</source>
        <translation>Creating folder</translation>
    </message>
    <message>
        <source>Wait for the current transfer before selecting another file.</source>
        <translation>Wait for the current transfer before selecting another file.</translation>
    </message>
    <message>
        <source>Choose a single file no larger than 2 GB.</source>
        <translation>Choose a single file no larger than 2 GB.</translation>
    </message>
    <message>
        <source>Update Brimvale on the other device to delete remote files.</source>
        <translation>Update Brimvale on the other device to delete remote files.</translation>
    </message>
    <message>
        <source>Wait for the current operation before deleting files.</source>
        <translation>Wait for the current operation before deleting files.</translation>
    </message>
    <message>
        <source>Select up to 100 items inside a shared folder.</source>
        <translation>Select up to 100 items inside a shared folder.</translation>
    </message>
    <message>
        <source>Invalid file list.</source>
        <translation>Invalid file list.</translation>
    </message>
    <message>
        <source>Remote deletion is not supported on this connection.</source>
        <translation>Remote deletion is not supported on this connection.</translation>
    </message>
    <message>
        <source>The delete request changed. Select the files again.</source>
        <translation>The delete request changed. Select the files again.</translation>
    </message>
    <message>
        <source>The other device returned an invalid deletion result.</source>
        <translation>The other device returned an invalid deletion result.</translation>
    </message>
    <message>
        <source>Invalid folder destination.</source>
        <translation>Invalid folder destination.</translation>
    </message>
    <message>
        <source>Invalid receiving folder path.</source>
        <translation>Invalid receiving folder path.</translation>
    </message>
    <message>
        <source>Too many folders share the same name.</source>
        <translation>Too many folders share the same name.</translation>
    </message>
    <message>
        <source>Folder created</source>
        <translation>Folder created</translation>
    </message>
    <message>
        <source>The other device returned an invalid receiving folder.</source>
        <translation>The other device returned an invalid receiving folder.</translation>
    </message>
    <message>
        <source>Could not delete the selected items.</source>
        <translation>Could not delete the selected items.</translation>
    </message>
    <message>
        <source>Transfer failed</source>
        <translation>Transfer failed</translation>
    </message>
    <message>
        <source>Could not read the folder.</source>
        <translation>Could not read the folder.</translation>
    </message>
    <message>
        <source>Cannot receive: invalid filename, file exceeds 2 GB, or a download is already active.</source>
        <translation>Cannot receive: invalid filename, file exceeds 2 GB, or a download is already active.</translation>
    </message>
    <message>
        <source>Could not create the received file. Check available storage.</source>
        <translation>Could not create the received file. Check available storage.</translation>
    </message>
    <message>
        <source>Invalid file transfer sequence. Try again.</source>
        <translation>Invalid file transfer sequence. Try again.</translation>
    </message>
    <message>
        <source>Invalid file data. Try again.</source>
        <translation>Invalid file data. Try again.</translation>
    </message>
    <message>
        <source>File verification failed. Send it again.</source>
        <translation>File verification failed. Send it again.</translation>
    </message>
    <message>
        <source>Too many files share the same name. Clean up the receiving folder.</source>
        <translation>Too many files share the same name. Clean up the receiving folder.</translation>
    </message>
    <message>
        <source>Could not write to the folder. Check its access in Files.</source>
        <translation>Could not write to the folder. Check its access in Files.</translation>
    </message>
    <message>
        <source>Could not access the folder. Add it again to restore access.</source>
        <translation>Could not access the folder. Add it again to restore access.</translation>
    </message>
    <message>
        <source>Each file must be no larger than 2 GB.</source>
        <translation>Each file must be no larger than 2 GB.</translation>
    </message>
    <message>
        <source>Folders must be no larger than 16 GB.</source>
        <translation>Folders must be no larger than 16 GB.</translation>
    </message>
    <message>
        <source>Select between 1 and 100 items to send.</source>
        <translation>Select between 1 and 100 items to send.</translation>
    </message>
    <message>
        <source>Too many files share the same name.</source>
        <translation>Too many files share the same name.</translation>
    </message>
    <message>
        <source>Choose a receiving folder.</source>
        <translation>Choose a receiving folder.</translation>
    </message>
    <message>
        <source>Folder names, depth or item count exceed supported limits.</source>
        <translation>Folder names, depth or item count exceed supported limits.</translation>
    </message>
    <message>
        <source>Select up to 100 files or folders inside a shared folder.</source>
        <translation>Select up to 100 files or folders inside a shared folder.</translation>
    </message>
    <message>
        <source>The selected path is too long.</source>
        <translation>The selected path is too long.</translation>
    </message>
    <message>
        <source>This computer has no space left for the transfer.</source>
        <translation>This computer has no space left for the transfer.</translation>
    </message>
    <message>
        <source>The other device has no space left for the transfer.</source>
        <translation>The other device has no space left for the transfer.</translation>
    </message>
    <message>
        <source>This computer has no space left for &quot;%1&quot;.</source>
        <translation>This computer has no space left for &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The other device has no space left for &quot;%1&quot;.</source>
        <translation>The other device has no space left for &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The other device could not save &quot;%1&quot; (%2).</source>
        <translation>The other device could not save &quot;%1&quot; (%2).</translation>
    </message>
    <message>
        <source>The other device could not read &quot;%1&quot; (%2).</source>
        <translation>The other device could not read &quot;%1&quot; (%2).</translation>
    </message>
    <message>
        <source>The other device could not save &quot;%1&quot;.</source>
        <translation>The other device could not save &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The other device could not read &quot;%1&quot;.</source>
        <translation>The other device could not read &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The other device could not save the transfer (%1).</source>
        <translation>The other device could not save the transfer (%1).</translation>
    </message>
    <message>
        <source>The other device could not read the transfer (%1).</source>
        <translation>The other device could not read the transfer (%1).</translation>
    </message>
    <message>
        <source>The other device could not save the transfer.</source>
        <translation>The other device could not save the transfer.</translation>
    </message>
    <message>
        <source>The other device could not read the transfer.</source>
        <translation>The other device could not read the transfer.</translation>
    </message>
    <message>
        <source>Deleted %lld items. Could not delete %lld:</source>
        <translation>Deleted %lld items. Could not delete %lld:</translation>
    </message>
    <message>
        <source>%@: %@</source>
        <translation>%@: %@</translation>
    </message>
    <message>
        <source>And %lld more.</source>
        <translation>And %lld more.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read (%2).</source>
        <translation>The file &quot;%1&quot; could not be read (%2).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written (%2).</source>
        <translation>The file &quot;%1&quot; could not be written (%2).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be removed (%2).</source>
        <translation>The file &quot;%1&quot; could not be removed (%2).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be moved into place (%2).</source>
        <translation>The file &quot;%1&quot; could not be moved into place (%2).</translation>
    </message>
    <message>
        <source>The folder of the file &quot;%1&quot; could not be synced (%2).</source>
        <translation>The folder of the file &quot;%1&quot; could not be synced (%2).</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created (%2).</source>
        <translation>The folder &quot;%1&quot; could not be created (%2).</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be read (%2).</source>
        <translation>The folder &quot;%1&quot; could not be read (%2).</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be removed (%2).</source>
        <translation>The folder &quot;%1&quot; could not be removed (%2).</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be deleted (%2).</source>
        <translation>The item &quot;%1&quot; could not be deleted (%2).</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be read (%2).</source>
        <translation>The item &quot;%1&quot; could not be read (%2).</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; could not be written (%2).</source>
        <translation>The item &quot;%1&quot; could not be written (%2).</translation>
    </message>
    <message>
        <source>Retrying: try %d of %d</source>
        <translation>Retrying: try %d of %d</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: it does not exist.</source>
        <translation>The file “%@” could not be read: it does not exist.</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: Brimvale is not allowed to read it.</source>
        <translation>The file “%@” could not be read: Brimvale is not allowed to read it.</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: it is a folder.</source>
        <translation>The file “%@” could not be read: it is a folder.</translation>
    </message>
    <message>
        <source>The file “%@” could not be read: the disk reported an error.</source>
        <translation>The file “%@” could not be read: the disk reported an error.</translation>
    </message>
    <message>
        <source>The body&apos;s chunked framing is broken at the start of the body.</source>
        <translation>The body&apos;s chunked framing is broken at the start of the body.</translation>
    </message>
    <message>
        <source>To do</source>
        <translation>To do</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>Testing</source>
        <translation>Testing</translation>
    </message>
    <message>
        <source>Search branches</source>
        <translation>Search branches</translation>
    </message>
    <message>
        <source>Shared text</source>
        <translation>Shared text</translation>
    </message>
    <message>
        <source>Stage %@</source>
        <translation>Stage %@</translation>
    </message>
    <message>
        <source>Unstage %@</source>
        <translation>Unstage %@</translation>
    </message>
    <message>
        <source>Discard %@</source>
        <translation>Discard %@</translation>
    </message>
    <message>
        <source>Open Original File…</source>
        <translation>Open Original File…</translation>
    </message>
    <message>
        <source>Open Changed File…</source>
        <translation>Open Changed File…</translation>
    </message>
    <message>
        <source>Paste as Original</source>
        <translation>Paste as Original</translation>
    </message>
    <message>
        <source>Paste as Changed</source>
        <translation>Paste as Changed</translation>
    </message>
    <message>
        <source>Clear Original</source>
        <translation>Clear Original</translation>
    </message>
    <message>
        <source>Clear Changed</source>
        <translation>Clear Changed</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>New Tab</translation>
    </message>
    <message>
        <source>Click to record · Esc to cancel</source>
        <translation>Click to record · Esc to cancel</translation>
    </message>
    <message>
        <source>Return to record · Esc to cancel</source>
        <translation>Return to record · Esc to cancel</translation>
    </message>
    <message>
        <source>The authorization code is incorrect, or the encrypted connection could not be established.</source>
        <translation>The authorization code is incorrect, or the encrypted connection could not be established.</translation>
    </message>
    <message>
        <source>Could not connect. Check the authorization code, network, and computer.</source>
        <translation>Could not connect. Check the authorization code, network, and computer.</translation>
    </message>
    <message>
        <source>Connection timed out. Check local network access, or connect using a VPN IP address.</source>
        <translation>Connection timed out. Check local network access, or connect using a VPN IP address.</translation>
    </message>
    <message>
        <source>The connection was interrupted.</source>
        <translation>The connection was interrupted.</translation>
    </message>
    <message>
        <source>Another computer paired first. Try again once it disconnects.</source>
        <translation>Another computer paired first. Try again once it disconnects.</translation>
    </message>
    <message>
        <source>Ultrawide</source>
        <translation>Ultrawide</translation>
    </message>
    <message>
        <source>Mac displays</source>
        <translation>Apple displays</translation>
    </message>
    <message>
        <source>13-inch MacBook Air</source>
        <translation>13-inch MacBook Air</translation>
    </message>
    <message>
        <source>15-inch MacBook Air</source>
        <translation>15-inch MacBook Air</translation>
    </message>
    <message>
        <source>14-inch MacBook Pro</source>
        <translation>14-inch MacBook Pro</translation>
    </message>
    <message>
        <source>16-inch MacBook Pro</source>
        <translation>16-inch MacBook Pro</translation>
    </message>
    <message>
        <source>24-inch iMac</source>
        <translation>24-inch iMac</translation>
    </message>
    <message>
        <source>Split layouts retain full resolution. Quality changes only the bitrate.</source>
        <translation>Split layouts retain full resolution. Quality changes only the bitrate.</translation>
    </message>
    <message>
        <source>Streams the desktop at up to 1080p and adjusts the bitrate when the connection is busy.</source>
        <translation>Streams the desktop at up to 1080p and adjusts the bitrate when the connection is busy.</translation>
    </message>
    <message>
        <source>Lower resolution and bitrate for slower networks. Small text may be less clear.</source>
        <translation>Lower resolution and bitrate for slower networks. Small text may be less clear.</translation>
    </message>
    <message>
        <source>Full resolution with balanced text clarity and bandwidth use.</source>
        <translation>Full resolution with balanced text clarity and bandwidth use.</translation>
    </message>
    <message>
        <source>Full resolution and a higher bitrate for detailed text and images.</source>
        <translation>Full resolution and a higher bitrate for detailed text and images.</translation>
    </message>
    <message>
        <source>Choose the target bitrate and video resolution without changing the desktop’s logical size.</source>
        <translation>Choose the target bitrate and video resolution without changing the desktop’s logical size.</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Economy</source>
        <translation>Economy</translation>
    </message>
    <message>
        <source>Target bitrate</source>
        <translation>Target bitrate</translation>
    </message>
    <message>
        <source>Target bitrate in Mbps</source>
        <translation>Target bitrate in Mbps</translation>
    </message>
    <message>
        <source>Video resolution</source>
        <translation>Video resolution</translation>
    </message>
    <message>
        <source>100% (full resolution)</source>
        <translation>100% (full resolution)</translation>
    </message>
    <message>
        <source>Stream details</source>
        <translation>Stream details</translation>
    </message>
    <message>
        <source>Video codec</source>
        <translation>Video codec</translation>
    </message>
    <message>
        <source>Prefer HEVC</source>
        <translation>Prefer HEVC</translation>
    </message>
    <message>
        <source>Compatible H.264</source>
        <translation>Compatible H.264</translation>
    </message>
    <message>
        <source>Lower frame rates use less bandwidth. Static screens use very little data. Preset bitrates depend on quality, resolution and frame rate; custom bitrate keeps your chosen target. Actual usage varies with content.</source>
        <translation>Lower frame rates use less bandwidth. Static screens use very little data. Preset bitrates depend on quality, resolution and frame rate; custom bitrate keeps your chosen target. Actual usage varies with content.</translation>
    </message>
    <message>
        <source>Sign Out Without Saving</source>
        <translation>Sign Out Without Saving</translation>
    </message>
    <message>
        <source>Unsaved changes in Git are lost when Brimvale quits.</source>
        <translation>Unsaved changes in Git are lost when Brimvale quits.</translation>
    </message>
    <message>
        <source>Unsaved changes in Git are lost when you sign out.</source>
        <translation>Unsaved changes in Git are lost when you sign out.</translation>
    </message>
    <message>
        <source>Sign out without saving?</source>
        <translation>Sign out without saving?</translation>
    </message>
    <message>
        <source>This file could not be read: it is not text in UTF-8.</source>
        <translation>This file could not be read: it is not text in UTF-8.</translation>
    </message>
    <message>
        <source>This file could not be read: it is not text in UTF-16.</source>
        <translation>This file could not be read: it is not text in UTF-16.</translation>
    </message>
    <message>
        <source>This file was not opened: it has more rows or columns than a sheet holds (1,048,576 rows and 16,384 columns).</source>
        <translation>This file was not opened: it has more rows or columns than a sheet holds (1,048,576 rows and 16,384 columns).</translation>
    </message>
    <message>
        <source>“%@” was not opened: reading .ods and .xls files needs LibreOffice Calc, which is not installed. Install it (on Debian: sudo apt install libreoffice-calc-nogui) and open the file again.</source>
        <translation>“%@” was not opened: reading .ods and .xls files needs LibreOffice Calc, which is not installed. Install it (on Debian: sudo apt install libreoffice-calc-nogui) and open the file again.</translation>
    </message>
    <message>
        <source>“%@” was not opened: it could not be copied for LibreOffice (%@).</source>
        <translation>“%@” was not opened: it could not be copied for LibreOffice (%@).</translation>
    </message>
    <message>
        <source>“%@” was not opened: LibreOffice could not read it as a spreadsheet.</source>
        <translation>“%@” was not opened: LibreOffice could not read it as a spreadsheet.</translation>
    </message>
    <message>
        <source>Choose Files and Folders</source>
        <translation>Choose Files and Folders</translation>
    </message>
    <message>
        <source>Choose a Destination Folder</source>
        <translation>Choose a Destination Folder</translation>
    </message>
    <message>
        <source>Choose Files to Compare</source>
        <translation>Choose Files to Compare</translation>
    </message>
    <message>
        <source>This folder is not a Git repository. Choose a folder that holds one, or run “git init” in it in a terminal.</source>
        <translation>This folder is not a Git repository. Choose a folder that holds one, or run “git init” in it in a terminal.</translation>
    </message>
    <message>
        <source>This is the computer you are using. Connect to another of your computers.</source>
        <translation>This is the computer you are using. Connect to another of your computers.</translation>
    </message>
    <message>
        <source>Enter a target as host:port.</source>
        <translation>Enter a target as host:port.</translation>
    </message>
    <message>
        <source>Choose or enter a method.</source>
        <translation>Choose or enter a method.</translation>
    </message>
    <message>
        <source>Add at least one .proto file.</source>
        <translation>Add at least one .proto file.</translation>
    </message>
    <message>
        <source>Request cancelled.</source>
        <translation>Request cancelled.</translation>
    </message>
    <message>
        <source>Reopen task: %@</source>
        <translation>Reopen task: %@</translation>
    </message>
    <message>
        <source>Complete task: %@</source>
        <translation>Complete task: %@</translation>
    </message>
    <message>
        <source>JSON tree</source>
        <translation>JSON tree</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>Read Local Files</source>
        <translation>Read Local Files</translation>
    </message>
    <message>
        <source>Delete Request</source>
        <translation>Delete Request</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Delete Files Permanently</source>
        <translation>Delete Files Permanently</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Delete Files</translation>
    </message>
    <message>
        <source>Reload File</source>
        <translation>Reload File</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Unsaved Changes</translation>
    </message>
    <message>
        <source>Delete Worktree</source>
        <translation>Delete Worktree</translation>
    </message>
    <message>
        <source>Delete Branch</source>
        <translation>Delete Branch</translation>
    </message>
    <message>
        <source>Discard All Changes</source>
        <translation>Discard All Changes</translation>
    </message>
    <message>
        <source>Take Over Connection</source>
        <translation>Take Over Connection</translation>
    </message>
    <message>
        <source>Clear Shared Clipboard</source>
        <translation>Clear Shared Clipboard</translation>
    </message>
    <message>
        <source>Paste Multiple Lines</source>
        <translation>Paste Multiple Lines</translation>
    </message>
    <message>
        <source>The Git metadata directory is no longer available.</source>
        <translation>The Git metadata directory is no longer available.</translation>
    </message>
    <message>
        <source>Open the file before saving it.</source>
        <translation>Open the file before saving it.</translation>
    </message>
    <message>
        <source>A folder or submodule blocks discarding these changes.</source>
        <translation>A folder or submodule blocks discarding these changes.</translation>
    </message>
    <message>
        <source>Resolve merge conflicts before discarding these changes.</source>
        <translation>Resolve merge conflicts before discarding these changes.</translation>
    </message>
    <message>
        <source>Cannot preview a symbolic link outside the repository.</source>
        <translation>Cannot preview a symbolic link outside the repository.</translation>
    </message>
    <message>
        <source>The file status changed. Refresh the repository.</source>
        <translation>The file status changed. Refresh the repository.</translation>
    </message>
    <message>
        <source>Could not compare this branch with its upstream.</source>
        <translation>Could not compare this branch with its upstream.</translation>
    </message>
    <message>
        <source>More commits would be lost than the review showed. Review the deletion again.</source>
        <translation>More commits would be lost than the review showed. Review the deletion again.</translation>
    </message>
    <message>
        <source>The worktree branch is not fully merged. Merge it before deleting its worktree and branch.</source>
        <translation>The worktree branch is not fully merged. Merge it before deleting its worktree and branch.</translation>
    </message>
    <message>
        <source>Create a branch for this detached commit before removing its worktree.</source>
        <translation>Create a branch for this detached commit before removing its worktree.</translation>
    </message>
    <message>
        <source>Removed the worktree, but could not update the repository list.</source>
        <translation>Removed the worktree, but could not update the repository list.</translation>
    </message>
    <message>
        <source>Removed the worktree, but kept its branch because it could not be deleted.</source>
        <translation>Removed the worktree, but kept its branch because it could not be deleted.</translation>
    </message>
    <message>
        <source>Removed the worktree from Git, but some of its files could not be deleted. Remove the folder in your file manager.</source>
        <translation>Removed the worktree from Git, but some of its files could not be deleted. Remove the folder in your file manager.</translation>
    </message>
    <message>
        <source>Invalid branch name.</source>
        <translation>Invalid branch name.</translation>
    </message>
    <message>
        <source>Switch to a local branch first.</source>
        <translation>Switch to a local branch first.</translation>
    </message>
    <message>
        <source>Choose a valid origin branch.</source>
        <translation>Choose a valid origin branch.</translation>
    </message>
    <message>
        <source>A local branch with this name has no upstream. Set its upstream first.</source>
        <translation>A local branch with this name has no upstream. Set its upstream first.</translation>
    </message>
    <message>
        <source>A local branch with this name tracks a different branch. Check its upstream first.</source>
        <translation>A local branch with this name tracks a different branch. Check its upstream first.</translation>
    </message>
    <message>
        <source>This operation is unavailable for the current branch.</source>
        <translation>This operation is unavailable for the current branch.</translation>
    </message>
    <message>
        <source>A filter setting of this repository cannot be turned off for a remote request.</source>
        <translation>A filter setting of this repository cannot be turned off for a remote request.</translation>
    </message>
    <message>
        <source>Invalid request.</source>
        <translation>Invalid request.</translation>
    </message>
    <message>
        <source>This repository is no longer in the list. Add its folder again.</source>
        <translation>This repository is no longer in the list. Add its folder again.</translation>
    </message>
    <message>
        <source>Unsupported Git operation. Update Brimvale on both computers.</source>
        <translation>Unsupported Git operation. Update Brimvale on both computers.</translation>
    </message>
    <message>
        <source>Another branch is an alias of this branch. Delete the alias first.</source>
        <translation>Another branch is an alias of this branch. Delete the alias first.</translation>
    </message>
    <message>
        <source>This branch is checked out in a worktree. Delete the worktree instead.</source>
        <translation>This branch is checked out in a worktree. Delete the worktree instead.</translation>
    </message>
    <message>
        <source>Choose items to delete.</source>
        <translation>Choose items to delete.</translation>
    </message>
    <message>
        <source>The main or currently selected worktree cannot be deleted. Select another worktree first.</source>
        <translation>The main or currently selected worktree cannot be deleted. Select another worktree first.</translation>
    </message>
    <message>
        <source>Choose a worktree to delete.</source>
        <translation>Choose a worktree to delete.</translation>
    </message>
    <message>
        <source>A file or folder named “%1” already exists. Choose a different folder name or parent folder.</source>
        <translation>A file or folder named “%1” already exists. Choose a different folder name or parent folder.</translation>
    </message>
    <message>
        <source>Cloned to %1, but could not save the repository list. Use Add folder to add it.</source>
        <translation>Cloned to %1, but could not save the repository list. Use Add folder to add it.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is a Git repository of its own and was not staged. Add it as a submodule with an external Git tool, or move it out.</source>
        <translation>The folder &quot;%1&quot; is a Git repository of its own and was not staged. Add it as a submodule with an external Git tool, or move it out.</translation>
    </message>
    <message>
        <source>Switching would leave %1 commits of the detached HEAD on no branch. Use New branch first to keep them on a branch.</source>
        <translation>Switching would leave %1 commits of the detached HEAD on no branch. Use New branch first to keep them on a branch.</translation>
    </message>
    <message>
        <source>Switching would leave 1 commit of the detached HEAD on no branch. Use New branch first to keep it on a branch.</source>
        <translation>Switching would leave 1 commit of the detached HEAD on no branch. Use New branch first to keep it on a branch.</translation>
    </message>
    <message>
        <source>Rename these items for compatibility with Windows.</source>
        <translation>Rename these items for compatibility with Windows.</translation>
    </message>
    <message>
        <source>The archive contains an unsafe path.</source>
        <translation>The archive contains an unsafe path.</translation>
    </message>
    <message>
        <source>Only regular files and folders can be processed.</source>
        <translation>Only regular files and folders can be processed.</translation>
    </message>
    <message>
        <source>File names conflict after ignoring case or normalizing Unicode.</source>
        <translation>File names conflict after ignoring case or normalizing Unicode.</translation>
    </message>
    <message>
        <source>An input file changed during processing. Try again.</source>
        <translation>An input file changed during processing. Try again.</translation>
    </message>
    <message>
        <source>The file contents do not match the archive format.</source>
        <translation>The file contents do not match the archive format.</translation>
    </message>
    <message>
        <source>The archive is incomplete or damaged.</source>
        <translation>The archive is incomplete or damaged.</translation>
    </message>
    <message>
        <source>This archive is password protected.</source>
        <translation>This archive is password protected.</translation>
    </message>
    <message>
        <source>Split archives are not supported.</source>
        <translation>Split archives are not supported.</translation>
    </message>
    <message>
        <source>Self-extracting archives are not supported.</source>
        <translation>Self-extracting archives are not supported.</translation>
    </message>
    <message>
        <source>ZIPX compression methods are not supported.</source>
        <translation>ZIPX compression methods are not supported.</translation>
    </message>
    <message>
        <source>Choose a TAR.GZ archive instead of a standalone GZ file.</source>
        <translation>Choose a TAR.GZ archive instead of a standalone GZ file.</translation>
    </message>
    <message>
        <source>This archive variant is not supported.</source>
        <translation>This archive variant is not supported.</translation>
    </message>
    <message>
        <source>Choose a ZIP filename encoding and try again.</source>
        <translation>Choose a ZIP filename encoding and try again.</translation>
    </message>
    <message>
        <source>Brimvale could not access the selected file or folder.</source>
        <translation>Brimvale could not access the selected file or folder.</translation>
    </message>
    <message>
        <source>Choose another location. This drive cannot save the result safely.</source>
        <translation>Choose another location. This drive cannot save the result safely.</translation>
    </message>
    <message>
        <source>There is not enough free space to complete the operation.</source>
        <translation>There is not enough free space to complete the operation.</translation>
    </message>
    <message>
        <source>This archive exceeds the extraction size or item limit.</source>
        <translation>This archive exceeds the extraction size or item limit.</translation>
    </message>
    <message>
        <source>An item already exists at the destination.</source>
        <translation>An item already exists at the destination.</translation>
    </message>
    <message>
        <source>The file could not be read or saved.</source>
        <translation>The file could not be read or saved.</translation>
    </message>
    <message>
        <source>The URL is not valid.</source>
        <translation>The URL is not valid.</translation>
    </message>
    <message>
        <source>This URL scheme is not supported for this protocol.</source>
        <translation>This URL scheme is not supported for this protocol.</translation>
    </message>
    <message>
        <source>GET and HEAD requests can&apos;t include a body. Choose another method or set the body to None.</source>
        <translation>GET and HEAD requests can&apos;t include a body. Choose another method or set the body to None.</translation>
    </message>
    <message>
        <source>A selected file can&apos;t be read.</source>
        <translation>A selected file can&apos;t be read.</translation>
    </message>
    <message>
        <source>The message is not valid for the selected format.</source>
        <translation>The message is not valid for the selected format.</translation>
    </message>
    <message>
        <source>Enter a URL.</source>
        <translation>Enter a URL.</translation>
    </message>
    <message>
        <source>The method can only hold letters, digits and the symbols HTTP allows.</source>
        <translation>The method can only hold letters, digits and the symbols HTTP allows.</translation>
    </message>
    <message>
        <source>A header can&apos;t be sent: its name must be a single word and its value can&apos;t hold line breaks.</source>
        <translation>A header can&apos;t be sent: its name must be a single word and its value can&apos;t hold line breaks.</translation>
    </message>
    <message>
        <source>The response is larger than the 256 MB limit.</source>
        <translation>The response is larger than the 256 MB limit.</translation>
    </message>
    <message>
        <source>The server did not return an HTTP response.</source>
        <translation>The server did not return an HTTP response.</translation>
    </message>
    <message>
        <source>The response is not a GraphQL introspection result.</source>
        <translation>The response is not a GraphQL introspection result.</translation>
    </message>
    <message>
        <source>A cURL option is missing its value.</source>
        <translation>A cURL option is missing its value.</translation>
    </message>
    <message>
        <source>Paste a command that starts with curl.</source>
        <translation>Paste a command that starts with curl.</translation>
    </message>
    <message>
        <source>The command has an unterminated quote.</source>
        <translation>The command has an unterminated quote.</translation>
    </message>
    <message>
        <source>The command doesn&apos;t include a URL.</source>
        <translation>The command doesn&apos;t include a URL.</translation>
    </message>
    <message>
        <source>The body is incomplete: it shows what arrived before the error.</source>
        <translation>The body is incomplete: it shows what arrived before the error.</translation>
    </message>
    <message>
        <source>The body is shown as received: its content encoding &quot;%1&quot; is not one the debugger can decode.</source>
        <translation>The body is shown as received: its content encoding &quot;%1&quot; is not one the debugger can decode.</translation>
    </message>
    <message>
        <source>The server answered %1 without a new address, so the redirect was not followed.</source>
        <translation>The server answered %1 without a new address, so the redirect was not followed.</translation>
    </message>
    <message>
        <source>The downloads queue closed.</source>
        <translation>The downloads queue closed.</translation>
    </message>
    <message>
        <source>Timed out while reading video information.</source>
        <translation>Timed out while reading video information.</translation>
    </message>
    <message>
        <source>aria2 could not be started.</source>
        <translation>aria2 could not be started.</translation>
    </message>
    <message>
        <source>aria2 sent an unexpected response.</source>
        <translation>aria2 sent an unexpected response.</translation>
    </message>
    <message>
        <source>No free local port for aria2.</source>
        <translation>No free local port for aria2.</translation>
    </message>
    <message>
        <source>The private aria2 settings could not be written.</source>
        <translation>The private aria2 settings could not be written.</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>An unknown error occurred.</translation>
    </message>
    <message>
        <source>This folder contains another worktree or the shared Git directory.</source>
        <translation>This folder contains another worktree or the shared Git directory.</translation>
    </message>
    <message>
        <source>The worktree changed after the review. Review the deletion again.</source>
        <translation>The worktree changed after the review. Review the deletion again.</translation>
    </message>
    <message>
        <source>Showing the first 250 files and branches. Use an external Git tool for larger repositories.</source>
        <translation>Showing the first 250 files and branches. Use an external Git tool for larger repositories.</translation>
    </message>
    <message>
        <source>Choose a path inside the selected repository.</source>
        <translation>Choose a path inside the selected repository.</translation>
    </message>
    <message>
        <source>The repository folder is no longer available.</source>
        <translation>The repository folder is no longer available.</translation>
    </message>
    <message>
        <source>Git metadata cannot be opened.</source>
        <translation>Git metadata cannot be opened.</translation>
    </message>
    <message>
        <source>The file or folder path changed. Refresh the directory and try again.</source>
        <translation>The file or folder path changed. Refresh the directory and try again.</translation>
    </message>
    <message>
        <source>Only regular files without links can be opened.</source>
        <translation>Only regular files without links can be opened.</translation>
    </message>
    <message>
        <source>grpcurl exited with status %1.</source>
        <translation>grpcurl exited with status %1.</translation>
    </message>
    <message>
        <source>This is a binary file. A text preview is unavailable.</source>
        <translation>This is a binary file. A text preview is unavailable.</translation>
    </message>
    <message>
        <source>…Preview truncated</source>
        <translation>…Preview truncated</translation>
    </message>
    <message>
        <source>%1$@ Recovery files are in %2$@.</source>
        <translation>%1$@ Recovery files are in %2$@.</translation>
    </message>
    <message>
        <source>The remote branch has commits this branch does not have. Pull first, then push again.</source>
        <translation>The remote branch has commits this branch does not have. Pull first, then push again.</translation>
    </message>
    <message>
        <source>The remote repository refused your credentials. Check your user name and password, token or SSH key, then try again.</source>
        <translation>The remote repository refused your credentials. Check your user name and password, token or SSH key, then try again.</translation>
    </message>
    <message>
        <source>The remote repository was not found at its address. Check the address with “git remote -v” in a terminal.</source>
        <translation>The remote repository was not found at its address. Check the address with “git remote -v” in a terminal.</translation>
    </message>
    <message>
        <source>Could not reach the remote repository. Check your network connection and the remote’s address, then try again.</source>
        <translation>Could not reach the remote repository. Check your network connection and the remote’s address, then try again.</translation>
    </message>
    <message>
        <source>Pushing to the remote repository failed. Git’s message is below.</source>
        <translation>Pushing to the remote repository failed. Git’s message is below.</translation>
    </message>
    <message>
        <source>Pulling from the remote repository failed. Git’s message is below.</source>
        <translation>Pulling from the remote repository failed. Git’s message is below.</translation>
    </message>
    <message>
        <source>Fetching from the remote repository failed. Git’s message is below.</source>
        <translation>Fetching from the remote repository failed. Git’s message is below.</translation>
    </message>
    <message>
        <source>Informational</source>
        <translation>Informational</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Redirection</source>
        <translation>Redirection</translation>
    </message>
    <message>
        <source>Client Error</source>
        <translation>Client Error</translation>
    </message>
    <message>
        <source>Server Error</source>
        <translation>Server Error</translation>
    </message>
    <message>
        <source>aria2 found nothing it can download in this link. Copy the whole link again and add it.</source>
        <translation>aria2 found nothing it can download in this link. Copy the whole link again and add it.</translation>
    </message>
    <message>
        <source>Magnet link</source>
        <translation>Magnet link</translation>
    </message>
    <message>
        <source>“%1” has unsaved changes.</source>
        <translation>“%1” has unsaved changes.</translation>
    </message>
    <message>
        <source>There is no connection to the sign-in service. Check that this computer is online, then retry.</source>
        <translation>There is no connection to the sign-in service. Check that this computer is online, then retry.</translation>
    </message>
    <message>
        <source>The verification could not be loaded. Retry, or try again later.</source>
        <translation>The verification could not be loaded. Retry, or try again later.</translation>
    </message>
    <message>
        <source>Back to Account</source>
        <translation>Back to Account</translation>
    </message>
    <message>
        <source>Response details</source>
        <translation>Response details</translation>
    </message>
    <message>
        <source>Response headers</source>
        <translation>Response headers</translation>
    </message>
    <message>
        <source>Request details</source>
        <translation>Request details</translation>
    </message>
    <message>
        <source>Request headers</source>
        <translation>Request headers</translation>
    </message>
    <message>
        <source>Close tab %@</source>
        <translation>Close tab %@</translation>
    </message>
    <message>
        <source>Check out %@</source>
        <translation>Check out %@</translation>
    </message>
    <message>
        <source>Switch to %@</source>
        <translation>Switch to %@</translation>
    </message>
    <message>
        <source>Delete worktree and local branch %@</source>
        <translation>Delete worktree and local branch %@</translation>
    </message>
    <message>
        <source>Delete local branch %@</source>
        <translation>Delete local branch %@</translation>
    </message>
    <message>
        <source>History layout</source>
        <translation>History layout</translation>
    </message>
    <message>
        <source>Repository views</source>
        <translation>Repository views</translation>
    </message>
    <message>
        <source>Repository: %@</source>
        <translation>Repository: %@</translation>
    </message>
    <message>
        <source>Branch: %@</source>
        <translation>Branch: %@</translation>
    </message>
    <message>
        <source>Terminal tabs</source>
        <translation>Terminal tabs</translation>
    </message>
    <message>
        <source>Click a display or press Return to record · Esc to cancel</source>
        <translation>Click a display or press Return to record · Esc to cancel</translation>
    </message>
    <message>
        <source>Brimvale could not write the changes of these to the disk.</source>
        <translation>Brimvale could not write the changes of these to the disk.</translation>
    </message>
    <message>
        <source>Free some space on the disk and quit again to keep them; quitting now loses them.</source>
        <translation>Free some space on the disk and quit again to keep them; quitting now loses them.</translation>
    </message>
    <message>
        <source>The screenshot is saved as “%@”.</source>
        <translation>The screenshot is saved as “%@”.</translation>
    </message>
    <message>
        <source>Recent captures shows it but cannot keep it yet, because Brimvale’s data folder could not be written. Free some space on that disk; it is kept as soon as it can be.</source>
        <translation>Recent captures shows it but cannot keep it yet, because Brimvale’s data folder could not be written. Free some space on that disk; it is kept as soon as it can be.</translation>
    </message>
    <message>
        <source>Could not start the recording.</source>
        <translation>Could not start the recording.</translation>
    </message>
    <message>
        <source>Could not start the recording because the disk is full. Free some space on it, then record again.</source>
        <translation>Could not start the recording because the disk is full. Free some space on it, then record again.</translation>
    </message>
    <message>
        <source>Use %1 or %2 instead of %3.</source>
        <translation>Use %1 or %2 instead of %3.</translation>
    </message>
    <message>
        <source>This name is longer than this computer allows for a file name (255 bytes). Shorten it, then try again.</source>
        <translation>This name is longer than this computer allows for a file name (255 bytes). Shorten it, then try again.</translation>
    </message>
    <message>
        <source>A folder can’t be opened here. Drop a .json file instead.</source>
        <translation>A folder can’t be opened here. Drop a .json file instead.</translation>
    </message>
    <message>
        <source>This folder holds Brimvale&apos;s own data, which is kept apart from your files. Choose another folder.</source>
        <translation>This folder holds Brimvale&apos;s own data, which is kept apart from your files. Choose another folder.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>“%1$@” in %2$@</source>
        <translation>“%1$@” in %2$@</translation>
    </message>
    <message>
        <source>“%1$@” (opened from %2$@) in %3$@</source>
        <translation>“%1$@” (opened from %2$@) in %3$@</translation>
    </message>
    <message>
        <source>%1$@; %2$@</source>
        <translation>%1$@; %2$@</translation>
    </message>
    <message>
        <source>Brimvale closed before these edits were saved. They are kept, and their page offers them to restore or discard: %@.</source>
        <translation>Brimvale closed before these edits were saved. They are kept, and their page offers them to restore or discard: %@.</translation>
    </message>
</context>
</TS>

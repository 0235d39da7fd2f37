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
        <translation>This Computer</translation>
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
        <translation>Return to This Computer</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start recording on both devices, try the connection, then export a file from each device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording connection events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording is off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld events saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start new recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export diagnostics…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stops after 30 minutes. Up to 6,000 recent events are kept locally for 24 hours and survive an app restart. Starting a new recording replaces the previous one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exports include connection timing, network interface types and path checks. Network addresses are replaced with tags. Passwords, sign-in tokens, authorization codes and screen contents are excluded. Files are shared only when you export them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording could not be saved locally. Export it before quitting the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this recording?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no recent recording to export. Start a new recording and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not export the recording. Please choose another location and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagnostics exported. Share the files from both devices together.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected to %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Controlling %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updated from %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not start remote control: %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress &amp; Extract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop files, folders, or archives to choose an operation automatically.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Files or Folders…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add More…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This selection includes both files and archives.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract Archives Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZIP filename encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic (ZIP encoding)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each archive is extracted into a folder with the same name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to Compression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files are processed on this Mac.</source>
        <translation>Files are processed on this computer.</translation>
    </message>
    <message>
        <source>Drop more archives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop more files or folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To compress · %lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To extract · %lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected items · %lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beside each archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Extraction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Compression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Location…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files larger than 10 MB can&apos;t be compared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file doesn&apos;t contain readable text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file couldn&apos;t be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparison options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare two texts or code snippets side by side.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore leading and trailing whitespace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore all whitespace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore blank lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse unchanged lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap Original and Changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear both sides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No differences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Change (⌥⌘↑)</source>
        <translation>Previous Change (Ctrl+Alt+Up)</translation>
    </message>
    <message>
        <source>Previous Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Change (⌥⌘↓)</source>
        <translation>Next Change (Ctrl+Alt+Down)</translation>
    </message>
    <message>
        <source>Next Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type or paste text, or drop a file here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add text to both sides to compare.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Texts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous or next change: ⌥⌘↑ ⌥⌘↓</source>
        <translation>Previous or next change: Ctrl+Alt+Up, Ctrl+Alt+Down</translation>
    </message>
    <message>
        <source>%lld added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard contains no text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a file, or two files to compare.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change %lld of %lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line endings differ: Original uses %@, Changed uses %@.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No line break at the end of Changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No line break at the end of Original.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The two texts are identical.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some differences are hidden by the current options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the line endings differ.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the line break at the end differs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes in the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld unchanged lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Original Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Original at Line %lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Changed Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Changed at Line %lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show unchanged lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long line shortened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add notes…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APP INFORMATION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save your session securely. Check Keychain access and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry Keychain access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Awaiting confirmation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account deletion accepted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account access and device permissions have been revoked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal account and device data have been removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal account and device data are scheduled for removal by %@.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections on this device are closed. The service has not yet confirmed the deletion result.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish local cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check deletion status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed-in devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default storage folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are task changes waiting to upload. Cancel and refresh Tasks to upload them first, or sign out and keep them on this device for this account. Remote connections on this device will end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote connections on this device will end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage your account and the devices signed in to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account service is unavailable. Existing connections can continue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record and export connection attempts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No signed-in devices to display. Refresh to try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>·</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign out of this device?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign this device out of your account?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign out %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback submitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thank you for your feedback. We’ll follow up by email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share a suggestion or tell us about a problem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up to 3 images, 3 MB each. PNG, JPEG, WebP or HEIC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading image…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We’ll reply to your account email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld / 2,000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image %lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submitting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>language.system_default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>language.english</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>language.chinese_simplified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>language.chinese_traditional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language for the app UI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a name to show on your account’s device list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use 1ᎀ characters without control characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend in %llds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the same email on every device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in again to restore your session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to restore your session or finish signing out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use a different account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to the same account to restore your session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a valid email address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6-digit code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use another email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signing in…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the 6-digit code sent to %@.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification unavailable. Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Without Saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimvale could not finish saving changes in these editors.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit without saving?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This part of Brimvale is not available yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep awake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What would you like to view?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Git repositories or transfer files without opening a remote screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No recent apps yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apps you open appear here with their saved display and quality settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %@ using its last display and quality settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing desktop…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening app…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closing a remote screen keeps this computer connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prevents idle sleep and locking while Brimvale runs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused until you sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused while the desktop is unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not keep this computer awake</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PowerPoint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth Keyboard &amp; Mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Translation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON Formatter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API Debugger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Container Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk Cleanup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close permission guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag Brimvale to the Screen &amp; System Audio Recording list above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Screen &amp; System Audio Recording in System Settings, then drag Brimvale into that list.</source>
        <translation>This desktop asks no permission for screen capture; on Wayland it asks each time a capture starts.</translation>
    </message>
    <message>
        <source>Drag Brimvale to the System Audio Recording Only list above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open System Audio Recording Only in System Settings, then drag Brimvale into that list.</source>
        <translation>This desktop asks no permission for system audio.</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Accessibility.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Privacy &amp; Security → Accessibility in System Settings, then drag Brimvale into that list.</source>
        <translation>Open Accessibility in Settings and switch on an assistive feature, so Brimvale can read other applications&apos; controls.</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Full Disk Access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Full Disk Access in System Settings, then drag Brimvale into that list.</source>
        <translation>This desktop asks no permission for file access: Brimvale reads what your account may read.</translation>
    </message>
    <message>
        <source>Drag Brimvale to the list above to allow Input Monitoring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Input Monitoring in System Settings, then drag Brimvale into that list.</source>
        <translation>This desktop asks no permission for watching keys.</translation>
    </message>
    <message>
        <source>Choose version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse Office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand Office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapse utilities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand utilities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Mac</source>
        <translation>My Computer</translation>
    </message>
    <message>
        <source>Remote session active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Git repositories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%@ is not available in this version of Brimvale yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remind me tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update could not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use default destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%lld matches</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

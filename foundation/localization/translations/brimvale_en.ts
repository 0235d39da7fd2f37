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
        <source>Welcome to Brimvale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome</source>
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
</context>
</TS>

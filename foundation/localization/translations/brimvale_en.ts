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
</context>
</TS>

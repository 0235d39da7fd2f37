'''A desktop portal with only the GlobalShortcuts interface, for python3-dbusmock.

Each CreateSession and BindShortcuts answers through a Request object's Response signal, as the
portal does. Parameters (JSON through dbusmock's -p):
  taken     triggers the desktop refuses: BindShortcuts answers without them
  malformed triggers whose BindShortcuts answer has a "shortcuts" value of the wrong type
  cancelled triggers whose BindShortcuts the user cancels (response 1)
The test presses a bound trigger with org.brimvale.Test.Press(trigger).
'''

import dbus
import dbus.service
from gi.repository import GLib

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False

REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'
TEST_IFACE = 'org.brimvale.Test'


def load(mock, parameters):
    mock.taken = set(parameters.get('taken', []))
    mock.malformed = set(parameters.get('malformed', []))
    mock.cancelled = set(parameters.get('cancelled', []))
    mock.sessions = {}  # session path -> {shortcut id: trigger}
    mock.AddProperty(MAIN_IFACE, 'version', dbus.UInt32(1))


def sender_part(sender):
    return sender[1:].replace('.', '_')


def answer_later(request_path, response, results):
    mock = mockobject.objects[MAIN_OBJ]
    mock.AddObject(request_path, REQUEST_IFACE, {}, [])

    def emit():
        mockobject.objects[request_path].EmitSignal(REQUEST_IFACE, 'Response', 'ua{sv}',
                                                    [dbus.UInt32(response), results])
        return False
    GLib.idle_add(emit)


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    part = sender_part(sender)
    request_path = f'/org/freedesktop/portal/desktop/request/{part}/{options["handle_token"]}'
    session_path = f'/org/freedesktop/portal/desktop/session/{part}/{options["session_handle_token"]}'
    self.sessions[session_path] = {}
    self.AddObject(session_path, SESSION_IFACE, {}, [
        ('Close', '', '', f'self.closed = True'),
    ])
    answer_later(request_path, 0, dbus.Dictionary({'session_handle': dbus.String(session_path)}, signature='sv'))
    return dbus.ObjectPath(request_path)


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
    request_path = f'/org/freedesktop/portal/desktop/request/{sender_part(sender)}/{options["handle_token"]}'
    triggers = [str(entry[1].get('preferred_trigger', '')) for entry in shortcuts]
    if any(t in self.cancelled for t in triggers):
        answer_later(request_path, 1, dbus.Dictionary({}, signature='sv'))
        return dbus.ObjectPath(request_path)
    if any(t in self.malformed for t in triggers):
        answer_later(request_path, 0, dbus.Dictionary({'shortcuts': dbus.String('not a list')}, signature='sv'))
        return dbus.ObjectPath(request_path)
    bound = []
    for (shortcut_id, info), trigger in zip(shortcuts, triggers):
        if trigger in self.taken:
            continue
        self.sessions.setdefault(str(session), {})[str(shortcut_id)] = trigger
        bound.append(dbus.Struct((shortcut_id, dbus.Dictionary({
            'description': info.get('description', ''),
            'trigger_description': dbus.String(trigger),
        }, signature='sv')), signature='sa{sv}'))
    answer_later(request_path, 0, dbus.Dictionary({
        'shortcuts': dbus.Array(bound, signature='(sa{sv})')}, signature='sv'))
    return dbus.ObjectPath(request_path)


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='u')
def Press(self, trigger):
    '''Activates every open session's shortcut bound to `trigger`; answers how many.'''
    pressed = 0
    for session_path, bound in self.sessions.items():
        session = mockobject.objects.get(session_path)
        if session is None or getattr(session, 'closed', False):
            continue
        for shortcut_id, bound_trigger in bound.items():
            if bound_trigger == trigger:
                self.EmitSignal(MAIN_IFACE, 'Activated', 'osta{sv}',
                                [dbus.ObjectPath(session_path), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature='sv')])
                pressed += 1
    return dbus.UInt32(pressed)

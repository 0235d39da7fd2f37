'''A desktop portal with only the Screenshot and ScreenCast interfaces, for python3-dbusmock.

Every call answers through a Request object's Response signal, as the portal does. Parameters
(JSON through dbusmock's -p):
  picture   the file the Screenshot answer points to (as a file:// URI)
  cancel    true: the user cancels every request (response 1)
  node      the PipeWire node id the ScreenCast's Start answers with (default 42)
  size      [width, height] of that stream (default [1280, 800])
OpenPipeWireRemote hands over a descriptor of /dev/null. org.brimvale.Test.Calls() answers the
options the calls came with, as JSON, and whether the session was closed.
'''

import json

import dbus
import dbus.service
from gi.repository import GLib

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Screenshot'
SYSTEM_BUS = False

CAST_IFACE = 'org.freedesktop.portal.ScreenCast'
REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'
TEST_IFACE = 'org.brimvale.Test'


def load(mock, parameters):
    mock.picture = parameters.get('picture', '')
    mock.cancel = bool(parameters.get('cancel', False))
    mock.node = int(parameters.get('node', 42))
    mock.size = parameters.get('size', [1280, 800])
    mock.calls = []
    mock.closed = []
    mock.AddProperty(MAIN_IFACE, 'version', dbus.UInt32(2))
    mock.AddProperty(CAST_IFACE, 'version', dbus.UInt32(4))
    mock.AddProperty(CAST_IFACE, 'AvailableSourceTypes', dbus.UInt32(3))
    mock.AddProperty(CAST_IFACE, 'AvailableCursorModes', dbus.UInt32(7))


def sender_part(sender):
    return sender[1:].replace('.', '_')


def plain(value):
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (dbus.UInt32, dbus.Int32, dbus.UInt64, dbus.Int64)):
        return int(value)
    return str(value)


def record(mock, name, options):
    mock.calls.append({'call': name, 'options': {str(k): plain(v) for k, v in options.items()}})


def answer_later(request_path, response, results):
    mock = mockobject.objects[MAIN_OBJ]
    mock.AddObject(request_path, REQUEST_IFACE, {}, [])

    def emit():
        mockobject.objects[request_path].EmitSignal(REQUEST_IFACE, 'Response', 'ua{sv}',
                                                    [dbus.UInt32(response), results])
        return False
    GLib.idle_add(emit)


def request_path_of(sender, options):
    return f'/org/freedesktop/portal/desktop/request/{sender_part(sender)}/{options["handle_token"]}'


def empty():
    return dbus.Dictionary({}, signature='sv')


@dbus.service.method(MAIN_IFACE, in_signature='sa{sv}', out_signature='o', sender_keyword='sender')
def Screenshot(self, parent_window, options, sender=None):
    record(self, 'Screenshot', options)
    path = request_path_of(sender, options)
    if self.cancel:
        answer_later(path, 1, empty())
    else:
        answer_later(path, 0, dbus.Dictionary({'uri': dbus.String('file://' + self.picture)}, signature='sv'))
    return dbus.ObjectPath(path)


@dbus.service.method(CAST_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    record(self, 'CreateSession', options)
    path = request_path_of(sender, options)
    session_path = f'/org/freedesktop/portal/desktop/session/{sender_part(sender)}/{options["session_handle_token"]}'
    self.AddObject(session_path, SESSION_IFACE, {}, [
        ('Close', '', '', f'objects["{MAIN_OBJ}"].closed.append("{session_path}")'),
    ])
    answer_later(path, 0, dbus.Dictionary({'session_handle': dbus.String(session_path)}, signature='sv'))
    return dbus.ObjectPath(path)


@dbus.service.method(CAST_IFACE, in_signature='oa{sv}', out_signature='o', sender_keyword='sender')
def SelectSources(self, session, options, sender=None):
    record(self, 'SelectSources', options)
    path = request_path_of(sender, options)
    answer_later(path, 1 if self.cancel else 0, empty())
    return dbus.ObjectPath(path)


@dbus.service.method(CAST_IFACE, in_signature='osa{sv}', out_signature='o', sender_keyword='sender')
def Start(self, session, parent_window, options, sender=None):
    record(self, 'Start', options)
    path = request_path_of(sender, options)
    stream = dbus.Struct((dbus.UInt32(self.node), dbus.Dictionary({
        'position': dbus.Struct((dbus.Int32(0), dbus.Int32(0)), signature='ii'),
        'size': dbus.Struct((dbus.Int32(self.size[0]), dbus.Int32(self.size[1])), signature='ii'),
        'source_type': dbus.UInt32(1),
    }, signature='sv')), signature='ua{sv}')
    answer_later(path, 0, dbus.Dictionary({'streams': dbus.Array([stream], signature='(ua{sv})')}, signature='sv'))
    return dbus.ObjectPath(path)


@dbus.service.method(CAST_IFACE, in_signature='oa{sv}', out_signature='h')
def OpenPipeWireRemote(self, session, options):
    record(self, 'OpenPipeWireRemote', options)
    with open('/dev/null', 'rb') as remote:
        return dbus.types.UnixFd(remote)


@dbus.service.method(TEST_IFACE, in_signature='', out_signature='s')
def Calls(self):
    return json.dumps({'calls': self.calls, 'closed': self.closed})

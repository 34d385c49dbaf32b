// The page's end of the desktop shell's bridge: calls to the shell's allow-listed operations and the
// shell's events. The shell publishes one object ("shell") over the web channel; every call carries a
// request id and is answered by its `reply` signal.

/** The shape of the object the shell publishes (see desktop-shell/src/main/bridge.h). */
export interface ShellObject {
  shellEvent: ShellSignal<[name: string, payload: unknown]>;
  reply: ShellSignal<[requestId: number, ok: boolean, value: unknown, error: string]>;
  listen(eventName: string): void;
  readBinaryFile(requestId: number, path: string): void;
  writeBinaryFile(requestId: number, path: string, base64: string): void;
  saveDialog(requestId: number, defaultPath: string): void;
  open(requestId: number, link: string): void;
  checkUpdate(requestId: number): void;
  installUpdate(requestId: number): void;
  relaunch(requestId: number): void;
  loadCredential(requestId: number, key: string): void;
  storeCredential(requestId: number, key: string, value: string): void;
  deleteCredential(requestId: number, key: string): void;
}

export interface ShellSignal<A extends unknown[]> {
  connect(handler: (...args: A) => void): void;
}

export type ShellOperation = Exclude<keyof ShellObject, 'shellEvent' | 'reply' | 'listen'>;
type ArgsOf<O extends ShellOperation> = ShellObject[O] extends (requestId: number, ...rest: infer R) => void
  ? R
  : never;

/** Resolves the shell's object; the default connects over the web channel the shell injects. */
export type ShellConnector = () => Promise<ShellObject>;

interface WebChannelGlobals {
  QWebChannel?: new (transport: unknown, ready: (channel: { objects: Record<string, unknown> }) => void) => unknown;
  qt?: { webChannelTransport?: unknown };
}

export class ShellUnavailableError extends Error {
  constructor() {
    super('the desktop shell is not available in this page');
    this.name = 'ShellUnavailableError';
  }
}

export class ShellCallError extends Error {
  constructor(operation: string, message: string) {
    super(`${operation}: ${message}`);
    this.name = 'ShellCallError';
  }
}

const connectOverWebChannel: ShellConnector = () => {
  const globals = globalThis as WebChannelGlobals;
  const transport = globals.qt?.webChannelTransport;
  if (!globals.QWebChannel || !transport) return Promise.reject(new ShellUnavailableError());
  const WebChannel = globals.QWebChannel;
  return new Promise((resolve, reject) => {
    new WebChannel(transport, (channel) => {
      const shell = channel.objects.shell as ShellObject | undefined;
      if (shell) resolve(shell);
      else reject(new ShellUnavailableError());
    });
  });
};

let connector: ShellConnector = connectOverWebChannel;
let connection: Promise<Connection> | undefined;

/** Whether this page runs inside the desktop shell. */
export function isShellAvailable(): boolean {
  const globals = globalThis as WebChannelGlobals;
  return connector !== connectOverWebChannel || Boolean(globals.QWebChannel && globals.qt?.webChannelTransport);
}

/** Replaces how the shell is reached (tests, other hosts). Drops the current connection. */
export function setShellConnector(next: ShellConnector | undefined): void {
  connector = next ?? connectOverWebChannel;
  connection = undefined;
}

class Connection {
  private nextRequestId = 1;
  private readonly pending = new Map<
    number,
    { resolve: (value: unknown) => void; reject: (error: Error) => void; operation: string }
  >();
  private readonly handlers = new Map<string, Set<(payload: unknown) => void>>();

  constructor(private readonly shell: ShellObject) {
    shell.reply.connect((requestId, ok, value, error) => {
      const call = this.pending.get(requestId);
      if (!call) return;
      this.pending.delete(requestId);
      if (ok) call.resolve(value ?? undefined);
      else call.reject(new ShellCallError(call.operation, error));
    });
    shell.shellEvent.connect((name, payload) => {
      for (const handler of [...(this.handlers.get(name) ?? [])]) handler(payload);
    });
  }

  call(operation: ShellOperation, args: unknown[]): Promise<unknown> {
    const requestId = this.nextRequestId++;
    return new Promise((resolve, reject) => {
      this.pending.set(requestId, { resolve, reject, operation });
      (this.shell[operation] as (...a: unknown[]) => void)(requestId, ...args);
    });
  }

  listen(eventName: string, handler: (payload: unknown) => void): () => void {
    let set = this.handlers.get(eventName);
    if (!set) {
      set = new Set();
      this.handlers.set(eventName, set);
      // The shell holds some events (links) until the page says it listens.
      this.shell.listen(eventName);
    }
    set.add(handler);
    return () => set.delete(handler);
  }
}

function connect(): Promise<Connection> {
  connection ??= connector().then((shell) => new Connection(shell));
  return connection;
}

/** Calls one of the shell's operations; rejects with the shell's error text when it refuses or fails. */
export async function callShell<O extends ShellOperation>(operation: O, ...args: ArgsOf<O>): Promise<unknown> {
  return (await connect()).call(operation, args);
}

/** Listens to a shell event; the returned function stops listening. */
export function listenShell(eventName: string, handler: (payload: unknown) => void): () => void {
  let stopped = false;
  let stop: (() => void) | undefined;
  connect().then(
    (c) => {
      if (!stopped) stop = c.listen(eventName, handler);
    },
    (error: unknown) => console.warn(`cannot listen to the shell's "${eventName}":`, String(error)),
  );
  return () => {
    stopped = true;
    stop?.();
  };
}

// A stand-in for the shell's published object in unit tests: records calls, answers through `reply`
// like the shell does, and emits events on demand.
import type { ShellObject } from './shellBridge';

type Handler = (...args: never[]) => void;

export interface FakeShell {
  object: ShellObject;
  calls: { operation: string; args: unknown[] }[];
  listened: string[];
  /** Answers for operations; a function gets the call's arguments. */
  answers: Record<string, (...args: unknown[]) => { ok: boolean; value?: unknown; error?: string }>;
  emit(name: string, payload: unknown): void;
}

export function createFakeShell(): FakeShell {
  const signals = { shellEvent: [] as Handler[], reply: [] as Handler[] };
  const fake: FakeShell = {
    calls: [],
    listened: [],
    answers: {},
    emit: (name, payload) => signals.shellEvent.forEach((h) => (h as (n: string, p: unknown) => void)(name, payload)),
    object: undefined as unknown as ShellObject,
  };
  const operation =
    (name: string) =>
    (requestId: number, ...args: unknown[]) => {
      fake.calls.push({ operation: name, args });
      const answer = fake.answers[name]?.(...args) ?? { ok: true };
      queueMicrotask(() =>
        signals.reply.forEach((h) =>
          (h as (id: number, ok: boolean, v: unknown, e: string) => void)(
            requestId,
            answer.ok,
            answer.value ?? null,
            answer.error ?? '',
          ),
        ),
      );
    };
  fake.object = {
    shellEvent: { connect: (h) => signals.shellEvent.push(h as Handler) },
    reply: { connect: (h) => signals.reply.push(h as Handler) },
    listen: (name: string) => fake.listened.push(name),
    readBinaryFile: operation('readBinaryFile'),
    writeBinaryFile: operation('writeBinaryFile'),
    saveDialog: operation('saveDialog'),
    open: operation('open'),
    checkUpdate: operation('checkUpdate'),
    installUpdate: operation('installUpdate'),
    relaunch: operation('relaunch'),
    loadCredential: operation('loadCredential'),
    storeCredential: operation('storeCredential'),
    deleteCredential: operation('deleteCredential'),
  };
  return fake;
}

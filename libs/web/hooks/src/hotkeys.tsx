// Keyboard shortcuts grouped in scopes; a shortcut fires only while its scope is active.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';

export type HotkeyScope = 'chat' | 'support' | 'task-transition';

interface HotkeyScopes {
  active: ReadonlySet<HotkeyScope>;
  enableScope(scope: HotkeyScope): void;
  disableScope(scope: HotkeyScope): void;
}

const HotkeyContext = createContext<HotkeyScopes | undefined>(undefined);

export function HotkeyScopesProvider({
  initiallyActive,
  children,
}: {
  initiallyActive: HotkeyScope[];
  children: ReactNode;
}) {
  const [active, setActive] = useState<ReadonlySet<HotkeyScope>>(() => new Set(initiallyActive));
  const enableScope = useCallback((scope: HotkeyScope) => setActive((scopes) => new Set(scopes).add(scope)), []);
  const disableScope = useCallback(
    (scope: HotkeyScope) =>
      setActive((scopes) => {
        const next = new Set(scopes);
        next.delete(scope);
        return next;
      }),
    [],
  );
  const value = useMemo(() => ({ active, enableScope, disableScope }), [active, enableScope, disableScope]);
  return <HotkeyContext.Provider value={value}>{children}</HotkeyContext.Provider>;
}

export function useHotkeyScopes(): HotkeyScopes {
  const scopes = useContext(HotkeyContext);
  if (!scopes) throw new Error('useHotkeyScopes needs the HotkeyScopesProvider of the application frame');
  return scopes;
}

/** `key` as in KeyboardEvent.key, optionally prefixed "mod+" (Ctrl, or Cmd on a Mac). */
export function useHotkey(key: string, handler: (event: KeyboardEvent) => void, scope: HotkeyScope): void {
  const { active } = useHotkeyScopes();
  const callback = useRef(handler);
  callback.current = handler;
  const enabled = active.has(scope);
  useEffect(() => {
    if (!enabled) return;
    const [wantsMod, wanted] = key.startsWith('mod+') ? [true, key.slice(4)] : [false, key];
    const listener = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) !== wantsMod || event.key.toLowerCase() !== wanted.toLowerCase()) return;
      callback.current(event);
    };
    window.addEventListener('keydown', listener);
    return () => window.removeEventListener('keydown', listener);
  }, [key, enabled]);
}

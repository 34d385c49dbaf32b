// The two full-window error screens of start-up. Events from the profile feature ("missingConnection",
// "fatalCrash") open them; only their own "try again" buttons close them. The open state is kept
// here, so an event that arrives before the start-up gate renders is not lost.
import { useSyncExternalStore } from 'react';

export type ScreenGateHandler = (open: boolean) => void;

export interface ScreenGates {
  missingConnection: boolean;
  fatalCrash: boolean;
}

let gates: ScreenGates = { missingConnection: false, fatalCrash: false };
const listeners = new Set<() => void>();

function setGate(name: keyof ScreenGates, open: boolean) {
  if (gates[name] === open) return;
  gates = { ...gates, [name]: open };
  listeners.forEach((listener) => listener());
}

let missingConnectionHandler: ScreenGateHandler = (open) => setGate('missingConnection', open);
let fatalCrashHandler: ScreenGateHandler = (open) => setGate('fatalCrash', open);

/** Replaces what opening and closing the missing-connection screen does. */
export function setMissingConnectionHandler(handler: ScreenGateHandler): void {
  missingConnectionHandler = handler;
}

export function setFatalCrashHandler(handler: ScreenGateHandler): void {
  fatalCrashHandler = handler;
}

export const openMissingConnection = (): void => missingConnectionHandler(true);
export const closeMissingConnection = (): void => missingConnectionHandler(false);
export const openFatalCrash = (): void => fatalCrashHandler(true);
export const closeFatalCrash = (): void => fatalCrashHandler(false);

export function getScreenGates(): ScreenGates {
  return gates;
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => void listeners.delete(listener);
};

export function useScreenGates(): ScreenGates {
  return useSyncExternalStore(subscribe, getScreenGates, getScreenGates);
}

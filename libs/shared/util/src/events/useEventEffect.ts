import { useEffect, useRef, type DependencyList } from 'react';
import type { EventHandler, EventFunctions, EventMap } from './eventBus';
import { events, type CoreEvents } from './coreEvents';

function sameDependencies(a: DependencyList, b: DependencyList): boolean {
  return a.length === b.length && a.every((value, index) => Object.is(value, b[index]));
}

interface Subscription {
  dependencies: DependencyList;
  unsubscribe: () => void;
}

/**
 * Subscribes while the component renders for the first time, so events emitted before its effects run
 * are not lost; subscribes again when the dependencies change and leaves on unmount.
 */
export function createUseEventEffect<E extends EventMap>(bus: EventFunctions<E>) {
  return function useEventEffect<K extends Extract<keyof E, string>>(
    name: K,
    handler: EventHandler<E[K]>,
    dependencies: DependencyList = [],
  ): void {
    const subscription = useRef<Subscription | null>(null);
    const current = subscription.current;
    if (!current || !sameDependencies(current.dependencies, dependencies)) {
      current?.unsubscribe();
      subscription.current = { dependencies, unsubscribe: bus.on(name, handler) };
    }
    useEffect(() => {
      // Strict mode unmounts and mounts again: subscribe anew after such a cleanup.
      if (!subscription.current) subscription.current = { dependencies, unsubscribe: bus.on(name, handler) };
      return () => {
        subscription.current?.unsubscribe();
        subscription.current = null;
      };
      // Only mount and unmount belong here; changes are handled during render.
      // eslint-disable-next-line react-hooks/exhaustive-deps
    }, []);
  };
}

export const useEventEffect = createUseEventEffect<CoreEvents>(events);

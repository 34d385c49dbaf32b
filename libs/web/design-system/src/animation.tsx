// Animation settings: every duration is multiplied by a global factor, and animations can be
// switched off as a whole (reduced motion).
import { createContext, useContext, useEffect, type ReactNode } from 'react';

export interface AnimationSettings {
  factor: number;
  enabled: boolean;
}

const AnimationContext = createContext<AnimationSettings>({ factor: 1, enabled: true });

export function AnimationSettingsProvider({ value, children }: { value: AnimationSettings; children: ReactNode }) {
  return <AnimationContext.Provider value={value}>{children}</AnimationContext.Provider>;
}

export const useAnimationSettings = (): AnimationSettings => useContext(AnimationContext);

/** The duration in ms as the animation settings want it: scaled, or 0 when animations are off. */
export function scaleDuration(ms: number, settings: AnimationSettings): number {
  return settings.enabled ? ms * settings.factor : 0;
}

export const useAnimationDuration = (ms: number): number => scaleDuration(ms, useAnimationSettings());

/** Marks the document for reduced motion while animations are off; the style sheet then stops them. */
export function MotionSettings({ children }: { children: ReactNode }) {
  const { enabled } = useAnimationSettings();
  useEffect(() => {
    document.documentElement.setAttribute('data-reduced-motion', String(!enabled));
  }, [enabled]);
  return children;
}

// Spacing, radii, type and shadow scales, and the window widths that switch layouts.

/** Minimum window widths in px: narrow screens are below `tablet`, wide screens from `desktop` up. */
export const BREAKPOINTS = { tablet: 640, desktop: 1024, max: 1280 } as const;
export type Breakpoint = keyof typeof BREAKPOINTS;

/** Media query for "from this breakpoint up". */
export const mediaFrom = (breakpoint: Breakpoint): string => `(min-width: ${BREAKPOINTS[breakpoint]}px)`;

/** px; each step also exists negated. */
export const SPACING = [0, 2, 4, 8, 12, 16, 24, 32, 40, 48, 64, 104, 168] as const;
export type Spacing = (typeof SPACING)[number];

export const RADII = { 4: 4, 8: 8, 12: 12, 16: 16, 24: 24, 32: 32, 40: 40, round: 9999 } as const;

export const FONT_SIZES = [10, 13, 14, 16, 20, 24, 26, 32, 48] as const;
export type FontSize = (typeof FONT_SIZES)[number];

/** Line heights of running text by font size. */
export const TEXT_LINE_HEIGHTS = { 10: 15, 13: 20, 16: 24, 24: 36 } as const;
/** Line heights of headlines by font size. */
export const HEADLINE_LINE_HEIGHTS = { 16: 20, 20: 25, 26: 33, 32: 40, 48: 56 } as const;

export const FONT_WEIGHTS = { light: 300, regular: 400, medium: 500, semibold: 600, bold: 700 } as const;

const SYSTEM_SANS = 'system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif';
export const FONT_FAMILIES = {
  text: `"Inter", ${SYSTEM_SANS}`,
  headline: `"Inter Display", "Inter", ${SYSTEM_SANS}`,
  mono: 'ui-monospace, "Cascadia Mono", "Segoe UI Mono", Menlo, Consolas, monospace',
  typewriter: '"Courier Prime", "Courier New", ui-monospace, monospace',
} as const;

export const SHADOWS = [
  '0 1px 2px rgba(0, 0, 0, 0.08)',
  '0 2px 8px rgba(0, 0, 0, 0.10)',
  '0 8px 24px rgba(0, 0, 0, 0.14)',
  '0 16px 48px rgba(0, 0, 0, 0.20)',
] as const;

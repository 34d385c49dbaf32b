// The tokens as CSS custom properties: one rule per colour mode, keyed by the root's "data-mode".
import { THEMES, type ColorMode, type Palette } from './colors';
import { FONT_FAMILIES, FONT_SIZES, RADII, SHADOWS, SPACING } from './scales';

const kebab = (name: string) =>
  name
    .replace(/([a-z])([A-Z0-9])/g, '$1-$2')
    .replace(/([0-9])([A-Z])/g, '$1-$2')
    .toLowerCase();

/** "brand80" -> "--qv-color-brand-80" */
export const colorVariable = (name: keyof Palette): string => `--qv-color-${kebab(name)}`;

function declarations(entries: [string, string | number][]): string {
  return entries.map(([name, value]) => `${name}:${value};`).join('');
}

function paletteDeclarations(palette: Palette): string {
  return declarations(Object.entries(palette).map(([name, value]) => [colorVariable(name as keyof Palette), value]));
}

function scaleDeclarations(): string {
  return declarations([
    ...SPACING.map((px): [string, string] => [`--qv-space-${px}`, `${px}px`]),
    // Negative steps for pulling elements outward: --qv-space-n16 = -16px.
    ...SPACING.filter((px) => px > 0).map((px): [string, string] => [`--qv-space-n${px}`, `${-px}px`]),
    ...Object.entries(RADII).map(([name, px]): [string, string] => [`--qv-radius-${name}`, `${px}px`]),
    ...FONT_SIZES.map((px): [string, string] => [`--qv-font-size-${px}`, `${px}px`]),
    ...Object.entries(FONT_FAMILIES).map(([name, family]): [string, string] => [`--qv-font-${name}`, family]),
    ...SHADOWS.map((shadow, i): [string, string] => [`--qv-shadow-${i + 1}`, shadow]),
  ]);
}

export function themeStyleSheet(): string {
  const modes = Object.keys(THEMES) as ColorMode[];
  return [
    `:root{${scaleDeclarations()}}`,
    ...modes.map((mode) => `:root[data-mode="${mode}"]{color-scheme:${mode};${paletteDeclarations(THEMES[mode])}}`),
  ].join('\n');
}

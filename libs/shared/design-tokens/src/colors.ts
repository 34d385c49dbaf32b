// Colour palettes of the two themes. Both carry the same names; screens use the names through the
// CSS variables (see cssVariables.ts), never the values.

export const COLOR_ROLES = ['brand', 'info', 'success', 'warning', 'danger', 'notice', 'accent', 'debug'] as const;
export type ColorRole = (typeof COLOR_ROLES)[number];

export const ROLE_STEPS = [30, 60, 80, 90, 100] as const;
export type RoleStep = (typeof ROLE_STEPS)[number];

export const BASE_STEPS = [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100] as const;
export type BaseStep = (typeof BASE_STEPS)[number];

type RoleColors = { [S in RoleStep as `${ColorRole}${S}`]: string } & { [R in ColorRole as `${R}BG`]: string };
type BaseColors = { [S in BaseStep as `base${S}`]: string } & { baseBG: string };
type StaticBaseColors = { [S in BaseStep as `staticBase${S}`]: string };
type BrandContrast = { [S in RoleStep as `brandContrast${S}`]: string };

export type Palette = RoleColors &
  BaseColors &
  StaticBaseColors &
  BrandContrast & {
    hoverBG: string;
    activeBG: string;
    brandGradient: string;
    aiGradient: string;
  };

export type ColorName = keyof Palette;

// Steps 30..100 from light to dark, and the background tint.
const lightRoles: Record<ColorRole, [string, string, string, string, string, string]> = {
  brand: ['#C9BFFD', '#8E79FB', '#492AF9', '#3519D6', '#2410A3', '#F1EEFF'],
  info: ['#B3DAFB', '#5BAEF2', '#0980E8', '#0767BB', '#054D8C', '#EAF4FE'],
  success: ['#A8E6C4', '#4FC686', '#07A350', '#05843F', '#03632F', '#E8F7EF'],
  warning: ['#FBD0B4', '#F49A61', '#ED6511', '#C4500B', '#923B07', '#FDF0E7'],
  danger: ['#F8B5BF', '#EF6478', '#E71333', '#BD0C27', '#8C081C', '#FDE8EB'],
  notice: ['#FFF0B3', '#FFE066', '#FFCE0C', '#D9AE00', '#A68500', '#FFFAE6'],
  accent: ['#A3E3DF', '#4DC6BD', '#00A398', '#00857C', '#00645D', '#E6F7F6'],
  debug: ['#FDB3F4', '#FA5CE6', '#f400d7', '#C700AF', '#940082', '#FEE6FB'],
};

// Dark theme: the same hues, the tints darkened so they sit on a black background.
const darkRoles: Record<ColorRole, [string, string, string, string, string, string]> = {
  brand: ['#2A1A8C', '#4A32D9', '#7B63FF', '#A596FF', '#D2CAFF', '#17104A'],
  info: ['#0A3A66', '#0B62AD', '#3D9CF0', '#7DBDF5', '#BEDEFA', '#0A2238'],
  success: ['#044222', '#067A3C', '#2DBD70', '#6CD39C', '#B4EACD', '#06281A'],
  warning: ['#5C2704', '#A7460A', '#F27F38', '#F6A574', '#FAD2B9', '#331806'],
  danger: ['#5E0613', '#A80B23', '#EE3F5A', '#F3798B', '#F9BCC5', '#360910'],
  notice: ['#5C4A00', '#A38300', '#FFD633', '#FFE380', '#FFF1BF', '#332A00'],
  accent: ['#00403B', '#007A72', '#1FBDB2', '#66D3CB', '#B3E9E5', '#002825'],
  debug: ['#5C0052', '#A30091', '#FF33E6', '#FF80F0', '#FFBFF7', '#33002D'],
};

const lightBase = [
  '#FFFFFF',
  '#F5F5F7',
  '#E8E8EC',
  '#D4D4DB',
  '#B4B4BF',
  '#8E8E9C',
  '#6B6B7A',
  '#4F4F5C',
  '#35353F',
  '#1E1E25',
  '#0B0B0F',
];
const darkBase = [
  '#000000',
  '#111115',
  '#1D1D23',
  '#2C2C34',
  '#45454F',
  '#6A6A76',
  '#9090A0',
  '#B2B2BE',
  '#D0D0D8',
  '#EAEAEF',
  '#FFFFFF',
];

function roleColors(roles: typeof lightRoles): RoleColors {
  const entries: [string, string][] = [];
  for (const role of COLOR_ROLES) {
    ROLE_STEPS.forEach((step, i) => entries.push([`${role}${step}`, roles[role][i]]));
    entries.push([`${role}BG`, roles[role][5]]);
  }
  return Object.fromEntries(entries) as RoleColors;
}

function scale<P extends string>(prefix: P, values: string[]) {
  return Object.fromEntries(BASE_STEPS.map((step, i) => [`${prefix}${step}`, values[i]]));
}

function palette(roles: typeof lightRoles, base: string[], dark: boolean): Palette {
  return {
    ...roleColors(roles),
    ...(scale('base', base) as { [S in BaseStep as `base${S}`]: string }),
    baseBG: dark ? '#0B0B0F' : '#F5F5F7',
    ...(scale('staticBase', lightBase) as StaticBaseColors),
    ...(Object.fromEntries(
      ROLE_STEPS.map((step, i) => [`brandContrast${step}`, dark ? darkRoles.brand[4 - i] : lightRoles.brand[4 - i]]),
    ) as BrandContrast),
    hoverBG: dark ? 'rgba(255, 255, 255, 0.05)' : 'rgba(0, 0, 0, 0.05)',
    activeBG: dark ? 'rgba(255, 255, 255, 0.1)' : 'rgba(0, 0, 0, 0.1)',
    brandGradient: `linear-gradient(135deg, ${roles.brand[2]} 0%, ${roles.info[2]} 100%)`,
    aiGradient: `linear-gradient(135deg, ${roles.brand[2]} 0%, ${roles.debug[2]} 55%, ${roles.warning[2]} 100%)`,
  };
}

export const quorvantaLight: Palette = palette(lightRoles, lightBase, false);
export const quorvantaDark: Palette = palette(darkRoles, darkBase, true);

export type ColorMode = 'light' | 'dark';
export const THEMES: Record<ColorMode, Palette> = { light: quorvantaLight, dark: quorvantaDark };

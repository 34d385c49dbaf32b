import { afterEach, describe, expect, it, vi } from 'vitest';
import { fullStickerSchema } from '../types/sticker';
import {
  DEFAULT_STICKER_CONFIG,
  detailSticker,
  fixTasks,
  parseSticker,
  setStickerAssetServer,
  stickerAssetUrl,
} from './sticker';
import { task } from '../testing/fixtures';

const custom = structuredClone(DEFAULT_STICKER_CONFIG);
custom.mini.empty.source = '/app/stickers/tax/mini-empty.svg';
custom.full.detailed.layers = [{ type: 'image', asset: custom.full.illustration, renderer: { type: 'normal' } }];

/** The default artwork as JSON text with the field at `path` set to `value`, or removed without one. */
function broken(path: (string | number)[], value?: unknown): string {
  const sticker: unknown = structuredClone(DEFAULT_STICKER_CONFIG);
  const parent = path.slice(0, -1).reduce((node, key) => (node as Record<string | number, unknown>)[key], sticker);
  const last = path[path.length - 1];
  if (value === undefined) delete (parent as Record<string | number, unknown>)[last];
  else (parent as Record<string | number, unknown>)[last] = value;
  return JSON.stringify(sticker);
}

describe('task artwork', () => {
  afterEach(() => vi.restoreAllMocks());

  it('accepts the default artwork as valid', () => {
    expect(fullStickerSchema.safeParse(DEFAULT_STICKER_CONFIG).success).toBe(true);
  });

  it('uses valid artwork sent as JSON text', () => {
    expect(parseSticker(JSON.stringify(custom))).toEqual(custom);
  });

  // prettier-ignore
  it.each([
    ['an empty object', '{}'],
    ['text that is not JSON', '{"mini":'],
    ['JSON null', 'null'],
    ['a mini asset without source', broken(['mini', 'filled', 'source'])],
    ['a size given as text', broken(['full', 'illustration', 'width'], '300')],
    ['an unknown renderer type', broken(['full', 'detailed', 'layers', 0, 'renderer', 'type'], 'sparkle')],
    ['a highlight renderer without intensity', broken(['full', 'optional', 'layers', 1, 'renderer', 'intensity'])],
    ['a layer that is not an image', broken(['full', 'detailed', 'layers', 0, 'type'], 'video')],
    ['a graphic engine without layers', broken(['full', 'optional', 'layers'])],
  ])('falls back to the default for %s, and says so on the console', (_, config) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(parseSticker(config)).toBe(DEFAULT_STICKER_CONFIG);
    expect(log).toHaveBeenCalledOnce();
  });

  it.each([undefined, null, ''])('uses the default without complaint when the artwork is %o', (config) => {
    const log = vi.spyOn(console, 'error');
    expect(parseSticker(config)).toBe(DEFAULT_STICKER_CONFIG);
    expect(log).not.toHaveBeenCalled();
  });

  it('repairs every task of a response and picks the optional detail artwork for bonus tasks', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const [a, b] = fixTasks([
      { ...task('a', { priority: 'optional' }), stickerConfig: '{}' },
      { ...task('b'), stickerConfig: JSON.stringify(custom) },
    ]);
    expect(a.stickerConfig).toBe(DEFAULT_STICKER_CONFIG);
    expect(detailSticker(a)).toBe(DEFAULT_STICKER_CONFIG.full.optional);
    expect(detailSticker(b)).toEqual(custom.full.detailed);
  });

  it('serves images from the configured asset server', () => {
    setStickerAssetServer('https://cdn.example.test/');
    expect(stickerAssetUrl('/app/stickers/shared/bots.png')).toBe(
      'https://cdn.example.test/app/stickers/shared/bots.png',
    );
    expect(stickerAssetUrl('https://elsewhere.test/x.svg')).toBe('https://elsewhere.test/x.svg');
    setStickerAssetServer('');
  });
});

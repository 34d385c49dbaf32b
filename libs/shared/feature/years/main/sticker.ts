// Task artwork: the fallback artwork, the repair of received tasks and where the images are served from.
import { fullStickerSchema, type FullSticker, type StickerAsset } from '../types/sticker';
import type { ReceivedTask, TaskOfYear } from '../types/year';

const square = (source: string, size = 300): StickerAsset => ({ width: size, height: size, source });

const illustration = square('/app/stickers/bot/fullsticker-illustration.svg');
const background = square('/app/stickers/bot/fullsticker-background.svg');
const bots = square('/app/stickers/shared/bots.png', 1024);
const texture = square('/app/stickers/shared/texture.png', 1024);
const stars = square('/app/stickers/shared/stars.png', 1024);

/** Image paths are relative to the asset server (`stickerAssetUrl`). */
export const DEFAULT_STICKER_CONFIG: FullSticker = {
  mini: {
    empty: square('/app/stickers/bot/ministicker-background.svg'),
    filled: square('/app/stickers/bot/ministicker-full.svg'),
    illustration: square('/app/stickers/bot/ministicker-illustration.svg'),
    optional: square('/app/stickers/bot/ministicker-optional.svg'),
  },
  full: {
    illustration,
    detailed: {
      type: 'graphic',
      layers: [
        {
          type: 'image',
          asset: background,
          shadow: true,
          renderer: {
            type: 'highlight',
            intensity: 1,
            texture: { asset: bots, fill: texture },
            flash: { intensity: 0.2, radiusMultiplier: 0.4 },
            transformMultiplier: 1.1,
          },
        },
        {
          type: 'image',
          asset: illustration,
          shadow: false,
          renderer: {
            type: 'highlight',
            intensity: 1,
            texture: { asset: bots },
            flash: { intensity: 0.3, radiusMultiplier: 0.2 },
            transformMultiplier: 1,
          },
        },
      ],
    },
    optional: {
      type: 'graphic',
      layers: [
        {
          type: 'image',
          asset: background,
          shadow: true,
          renderer: {
            type: 'highlight',
            intensity: 1,
            highlight: { asset: texture },
            texture: { asset: stars },
            flash: { intensity: 0.8, radiusMultiplier: 0.4 },
            transformMultiplier: 1.1,
          },
        },
        {
          type: 'image',
          asset: illustration,
          shadow: false,
          renderer: {
            type: 'highlight',
            intensity: 1,
            texture: { asset: stars },
            flash: { intensity: 0.8, radiusMultiplier: 0.2 },
            transformMultiplier: 1,
          },
        },
      ],
    },
  },
};

/**
 * The artwork of a received task: its JSON text when that parses and fits the structure, else the
 * default. Bad artwork never fails a request.
 */
export function parseSticker(config: string | FullSticker | null | undefined): FullSticker {
  if (config === undefined || config === null || config === '') return DEFAULT_STICKER_CONFIG;
  try {
    const parsed: unknown = typeof config === 'string' ? JSON.parse(config) : config;
    const result = fullStickerSchema.safeParse(parsed);
    if (result.success) return result.data;
    console.error('Task artwork does not fit its structure; using the default artwork', result.error.issues);
  } catch (error) {
    console.error('Task artwork is not JSON; using the default artwork', error);
  }
  return DEFAULT_STICKER_CONFIG;
}

export function fixTasks(tasks: readonly ReceivedTask[]): TaskOfYear[] {
  return tasks.map((task) => ({ ...task, stickerConfig: parseSticker(task.stickerConfig) }));
}

/** The detail artwork: the "optional" variant for bonus tasks. */
export const detailSticker = (task: Pick<TaskOfYear, 'priority' | 'stickerConfig'>) =>
  task.priority === 'optional' ? task.stickerConfig.full.optional : task.stickerConfig.full.detailed;

let assetServer = '';

/** The address of the server that holds the artwork images (configuration; empty: this page's origin). */
export function setStickerAssetServer(address: string): void {
  assetServer = address.replace(/\/+$/, '');
}

/** The full address of an artwork image; absolute addresses stay as they are. */
export const stickerAssetUrl = (source: string): string =>
  /^[a-z][a-z0-9+.-]*:/i.test(source) ? source : `${assetServer}${source}`;

// The artwork of a task, checked against this structure when it arrives.
import { z } from 'zod';

const asset = z.object({ width: z.number(), height: z.number(), source: z.string() });

const renderer = z.discriminatedUnion('type', [
  z.object({ type: z.literal('normal') }),
  z.object({
    type: z.literal('highlight'),
    intensity: z.number(),
    highlight: z.object({ asset }).optional(),
    texture: z.object({ asset: asset.optional(), fill: asset.optional() }).optional(),
    flash: z.object({ intensity: z.number(), radiusMultiplier: z.number().optional() }).optional(),
    transformMultiplier: z.number(),
  }),
]);

const imageLayer = z.object({
  type: z.literal('image'),
  asset,
  shadow: z.boolean().optional(),
  renderer: renderer.optional(),
});

const graphicEngine = z.object({ type: z.literal('graphic'), layers: z.array(imageLayer) });

export const fullStickerSchema = z.object({
  mini: z.object({ empty: asset, illustration: asset, filled: asset, optional: asset }),
  full: z.object({ illustration: asset, detailed: graphicEngine, optional: graphicEngine }),
});

export type StickerAsset = z.infer<typeof asset>;
export type StickerRenderer = z.infer<typeof renderer>;
export type StickerImageLayer = z.infer<typeof imageLayer>;
export type StickerGraphicEngine = z.infer<typeof graphicEngine>;
export type FullSticker = z.infer<typeof fullStickerSchema>;

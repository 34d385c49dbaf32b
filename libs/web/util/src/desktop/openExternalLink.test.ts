import { afterEach, describe, expect, it, vi } from 'vitest';
import { openExternalLink, windowFeaturesText } from './openExternalLink';

describe('openExternalLink in the browser', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('opens a new browsing context with noopener on and noreferrer off unless asked otherwise', async () => {
    const open = vi.fn();
    vi.stubGlobal('window', { open });
    await openExternalLink('https://quorvanta.de/hilfe');
    await openExternalLink('https://quorvanta.de/agb', { noreferrer: true, width: 600 });
    expect(open.mock.calls).toEqual([
      ['https://quorvanta.de/hilfe', '_blank', 'noopener=true,noreferrer=false'],
      ['https://quorvanta.de/agb', '_blank', 'noopener=true,noreferrer=true,width=600'],
    ]);
  });

  it('writes window features as name=value pairs joined by commas', () => {
    expect(windowFeaturesText({})).toBe('');
    expect(windowFeaturesText({ popup: 1, left: 0 })).toBe('popup=1,left=0');
  });
});

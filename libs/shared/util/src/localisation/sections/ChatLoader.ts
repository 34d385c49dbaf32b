import { defineSection } from '../section';

export const ChatLoader = defineSection({
  de: {
    loadMore: 'Mehr laden',
    loadingMore: 'Ältere Nachrichten werden geladen',
    loadingNewer: 'Neuere Nachrichten werden geladen',
  },
  en: { loadMore: 'Load more', loadingMore: 'Loading older messages', loadingNewer: 'Loading newer messages' },
});

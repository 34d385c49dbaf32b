// Help for every screen: FAQ topics (card, dialog, footer, entries) and the dialog to write to support.
import './help.css';

export { FAQCard } from './FAQCard';
export { FAQDialog, openFAQDialog, type FAQDialogProps } from './FAQDialog';
export { FAQFooter } from './FAQFooter';
export { DynamicContent, openDynamicContentChild } from './DynamicContent';
export { SupportDialog, openSupportDialog, type SupportDialogOptions } from './SupportDialog';
export { useFaqContent, type FaqContentState } from './useFaqContent';
